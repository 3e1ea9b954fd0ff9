// Any bytes as the layout file: read back from disk as the game reads "mjdef.txt", joined into a layout,
// decoded and checked.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/make_cube.h"
#include "levels/layout_decoder.h"
#include "platform/services/device.h"
#include "platform/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        cubi::Log::SetConsoleEnabled(false);
        return "/tmp/cubi-fuzz-mjdef-" + std::to_string(::getpid()) + ".txt";
    }();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<std::string> lines;
    std::string error;
    if (!cubi::ReadTextLines(path, lines, &error)) return 0;
    const std::string layout = cubi::LayoutFromFileLines(lines);
    (void)cubi::CheckPlayable(cubi::DecodeLayout(layout));
    return 0;
}
