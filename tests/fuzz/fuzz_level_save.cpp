// Any text as the level save: it is refused with a reason, or it reads and its own text reads back the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/log.h"
#include "play/level_resume.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        cubi::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cubi::play::LevelSave save, again;
    std::string error;
    if (!cubi::play::LevelSaveFromText(text, save, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!cubi::play::LevelSaveFromText(cubi::play::LevelSaveToText(save), again, error)) std::abort();
    if (!(again == save)) std::abort();
    return 0;
}
