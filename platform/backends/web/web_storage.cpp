// The lasting folder, through the page's pre.js.
#include "platform/backends/web/web_storage.h"

#include <emscripten.h>

namespace cubi::WebStorage {

std::string PrefsPath() {
    return Lasting() ? "/persist/prefs.json" : "/tmp/prefs.json";
}

bool Lasting() {
    return EM_ASM_INT({ return Module.cubiStorageLasting ? 1 : 0; }) != 0;
}

void Persist() {
    EM_ASM({
        if (Module.cubiPersist) Module.cubiPersist();
    });
}

}  // namespace cubi::WebStorage
