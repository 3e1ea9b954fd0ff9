// The program's version line, as --version prints it.
#pragma once

#include <string>

namespace cubi {

// "cubitaire 0.1.0 (commit 0123456789ab)", with "-dirty" after the hash for a build from a modified
// checkout and "unknown" when the build could not tell.
std::string VersionText();

}  // namespace cubi
