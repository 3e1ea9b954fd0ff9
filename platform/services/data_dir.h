// Where the game's read-only data (the art atlases and whatever else ships beside the program) lives.
// An installed game keeps it in PREFIX/share/cubitaire next to PREFIX/bin/cubitaire; a build tree keeps
// it in BUILD/generated next to BUILD/app/cubitaire. Both are found from the executable's own path, so
// an install can be moved to any prefix. CUBITAIRE_DATA_DIR overrides the search.
#pragma once

#include <string>

namespace cubi {

struct DataDirSearch {
    std::string overrideDir;  // $CUBITAIRE_DATA_DIR; used as given when not empty
    std::string executable;   // absolute path of the running program; empty when unknown
    std::string fallbackDir;  // last resort, e.g. the build tree this program was compiled in
};

// A folder counts as the data folder when it holds this file.
inline constexpr const char* kDataDirMarker = "art/atlas.txt";

// The data folder for the search: the override, else the first of PREFIX/share/cubitaire and
// PREFIX/generated (PREFIX being the executable's folder's parent) that holds the marker, else the
// fallback (which may not exist; the caller reports what it then fails to open).
std::string FindDataDir(const DataDirSearch& search);

// FindDataDir for this process: the environment, /proc/self/exe and the build tree's folder.
std::string DataDir();

}  // namespace cubi
