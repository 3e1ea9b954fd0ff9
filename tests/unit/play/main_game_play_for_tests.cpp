// The play scene's content, compiled into this test binary until the content library builds it.
// Once content/CMakeLists.txt lists main_game_play.cpp, delete this file: the library then supplies it.
#include "content/main_game_play.cpp"  // NOLINT(bugprone-suspicious-include)
