// Screenshots of headless runs: the world drawn offscreen once, read back and written as PNG.
#pragma once

#include <string>

namespace cubi {

class World;
bool TakeScreenshot(World& world, const std::string& path, std::string& error);

}  // namespace cubi
