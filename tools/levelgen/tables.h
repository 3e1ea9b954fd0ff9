// What the generator produces: the ten layout tables, in data-file order.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

struct TableSpec {
    const char* name;
    int entries;  // layouts followed by "z" entries
    int layouts;
    int minTiles;  // both ends of the range must occur
    int maxTiles;
    bool offsetTiles;  // the table may use "@"
};

// In the order of cubi::LevelTableId.
const std::vector<TableSpec>& TableSpecs();

// Fixed layouts the rest of the game and its docs refer to.
extern const char* const kFirstExample;   // LevelTable0[0]
extern const char* const kSecondExample;  // LevelTable32[7]

using TableSet = std::vector<std::vector<std::string>>;

struct Generated {
    TableSet tables;
    std::vector<std::vector<std::string>> families;  // shape family per entry ("" for fixed and "z")
    int touchedUp = 0;                               // layouts whose tile count was corrected after drawing
};

Generated GenerateAll();

}  // namespace levelgen
