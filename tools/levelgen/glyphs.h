// Letters and small emblems drawn as bitmaps, for the letter and emblem shapes.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

struct Glyph {
    const char* name;
    std::vector<std::string> rows;  // '#' marks a cell; all rows one length
    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

const std::vector<Glyph>& Letters();
const std::vector<Glyph>& Emblems();

}  // namespace levelgen
