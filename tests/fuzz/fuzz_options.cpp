// Any command line: words separated by newlines become argv; parsing must end in a run or an exit code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"cubitaire"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            words.push_back(word);
            word.clear();
        } else if (c != '\0') {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    cubi::Options options;
    int exitCode = -1;
    if (cubi::ParseOptions(static_cast<int>(words.size()), argv.data(), options, exitCode)) {
        // What a run is started with must be usable.
        if (!(options.dt >= 0.0001f && options.dt <= 1.0f)) std::abort();
        if (options.width < 1 || options.height < 1) std::abort();
    } else if (exitCode != 0 && exitCode != 2) {
        std::abort();
    }
    return 0;
}
