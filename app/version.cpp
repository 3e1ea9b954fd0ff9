// Joins the project version and the commit the build stamped (cmake/commit_stamp.cmake).
#include "app/version.h"

#include "build_commit.h"

#ifndef CUBI_VERSION
#define CUBI_VERSION "0.0.0"
#endif

namespace cubi {

std::string VersionText() {
    return std::string("cubitaire ") + CUBI_VERSION + " (commit " + CUBI_BUILD_COMMIT + ")";
}

}  // namespace cubi
