// Any text as the name of a tapped object: the tile-name parser must only ever name a cell of the grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/make_cube.h"
#include "platform/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static cubi::MakeCube* board = [] {
        cubi::Log::SetConsoleEnabled(false);
        return new cubi::MakeCube();
    }();
    const std::string name(reinterpret_cast<const char*>(data), size);
    board->TouchLocXR = board->TouchLocYR = board->TouchLocZR = -1;
    if (board->GetTouchedIndexXY(name)) {
        if (!cubi::InBoardGrid(board->TouchLocXR, board->TouchLocYR, board->TouchLocZR)) std::abort();
    }
    return 0;
}
