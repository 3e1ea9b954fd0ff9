// Finding the data folder from the environment and the running executable.
#include "platform/services/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef CUBI_BUILD_DATA_DIR
#define CUBI_BUILD_DATA_DIR ""
#endif

namespace cubi {

namespace fs = std::filesystem;

std::string FindDataDir(const DataDirSearch& search) {
    if (!search.overrideDir.empty()) return search.overrideDir;
    if (!search.executable.empty()) {
        const fs::path prefix = fs::path(search.executable).parent_path().parent_path();
        for (const fs::path& candidate : {prefix / "share" / "cubitaire", prefix / "generated"}) {
            std::error_code ec;
            if (fs::is_regular_file(candidate / kDataDirMarker, ec))
                return candidate.lexically_normal().string();
        }
    }
    return search.fallbackDir;
}

std::string DataDir() {
    DataDirSearch search;
    if (const char* env = std::getenv("CUBITAIRE_DATA_DIR")) search.overrideDir = env;
    std::error_code ec;
    // The link, not argv[0]: it is absolute and already follows symlinks such as /usr/games/cubitaire.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) search.executable = exe.string();
    search.fallbackDir = CUBI_BUILD_DATA_DIR;
    return FindDataDir(search);
}

}  // namespace cubi
