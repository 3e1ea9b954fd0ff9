// Layout data compiled into the game from levels/data/*.txt (see embed_levels.cmake).
#pragma once

#include <cstddef>

namespace cubi::level_data {

struct Entry {
    const char* text;
    std::size_t size;
};

struct Table {
    const Entry* entries;
    std::size_t count;
};

// In LevelTableId order.
extern const Table kTables[];
extern const std::size_t kTableCount;

}  // namespace cubi::level_data
