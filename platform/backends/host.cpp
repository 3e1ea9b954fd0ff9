// The shared parts of every host: the default sleep and loop, and picking a backend from the table.
#include "platform/backends/host.h"

#include <chrono>
#include <thread>

#include "platform/backends/rasteriser_threads.h"

namespace cubi {

Host::~Host() = default;

void Host::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Host::RunLoop(const std::function<bool()>& step) {
    while (step()) {
    }
}

void PrepareHostProcess() {
    LimitRasteriserThreads();
    for (const HostBackend& backend : HostBackends())
        if (backend.prepareProcess) backend.prepareProcess();
}

std::unique_ptr<Host> OpenHost(HostKind kind, const HostConfig& config, std::string& error) {
    std::string reasons;
    int tried = 0;
    for (const HostBackend& backend : HostBackends()) {
        if (backend.kind != kind) continue;
        std::string reason;
        if (auto host = backend.open(config, reason)) return host;
        reasons += (tried++ ? "; " : "") + std::string(backend.name) + ": " + reason;
        if (tried == 1) error = reason;
    }
    // One backend's reason reads best on its own; several are told apart by name.
    if (tried == 0)
        error = kind == HostKind::Window ? "this build has no window backend"
                                         : "this build has no offscreen backend";
    else if (tried > 1)
        error = reasons;
    return nullptr;
}

}  // namespace cubi
