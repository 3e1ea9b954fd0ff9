// Entry point: parse the command line, start the game, run it headless or in a window.
#include <cstdio>

#include "app/frame_loop.h"
#include "app/game.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/backends/host.h"

int main(int argc, char** argv) {
    cubi::PrepareHostProcess();
    cubi::Options options;
    int exitCode = 0;
    if (!cubi::ParseOptions(argc, argv, options, exitCode)) return exitCode;
    cubi::Game game(options);
    std::string error;
    if (!game.Start(error)) {
        std::fprintf(stderr, "cubitaire: %s\n", error.c_str());
        return 2;
    }
    if (options.headless) return cubi::RunHeadless(game);
    return cubi::RunInteractive(game);
}
