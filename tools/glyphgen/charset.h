// The code points a build can show: printable ASCII, the blanks the layout knows, and every other
// character written anywhere in the game's sources (texts live in code, so a new one is found here).
#pragma once

#include <string>
#include <vector>

namespace glyphgen {

// Sorted and unique. Reads every .cpp and .h file under the given folders; false with the folder named
// when one cannot be read.
bool CollectCharset(const std::vector<std::string>& folders, std::vector<char32_t>& out, std::string& error);

}  // namespace glyphgen
