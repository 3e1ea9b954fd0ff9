// Any text as the prefs file: it either loads or is refused as a whole, and what loads reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/log.h"
#include "platform/services/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        cubi::Log::SetConsoleEnabled(false);
        cubi::Prefs::UseMemoryOnly();
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (cubi::Prefs::LoadText(text, error)) {
        (void)cubi::Prefs::GetInt("RecordCount0_0");
        (void)cubi::Prefs::GetFloat("RecordTime0_0");
        (void)cubi::Prefs::GetString("SelStyle");
    }
    return 0;
}
