// The table of hosts. A new backend is a folder beside this file (its CMakeLists.txt adds its sources
// and defines its CUBI_HOST_ flag here) plus one line below.
#include <vector>

#include "platform/backends/host.h"

namespace cubi {

std::unique_ptr<Host> OpenGlfwHost(const HostConfig& config, std::string& error);
void PrepareGlfwProcess();
std::unique_ptr<Host> OpenHeadlessHost(const HostConfig& config, std::string& error);
std::unique_ptr<Host> OpenWebHost(const HostConfig& config, std::string& error);

std::span<const HostBackend> HostBackends() {
    static const std::vector<HostBackend> table = {
#ifdef CUBI_HOST_GLFW
        {"glfw", HostKind::Window, OpenGlfwHost, PrepareGlfwProcess},
#endif
#ifdef CUBI_HOST_HEADLESS
        {"headless", HostKind::Offscreen, OpenHeadlessHost},
#endif
#ifdef CUBI_HOST_WEB
        {"web", HostKind::Window, OpenWebHost},
#endif
    };
    return table;
}

}  // namespace cubi
