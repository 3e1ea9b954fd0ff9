// Builds without the board: the board's scenario commands say so instead of being unknown.
#include "app/scenario.h"

namespace cubi {

void RegisterBoardScenarioCommands() {
    for (const char* name : {"tile", "play", "dump"}) {
        RegisterScenarioCommand(
            name, 0, 8, [name](ScenarioHost&, const std::vector<std::string>&, std::string& m) {
                m = std::string(name) + " needs the board, which this build does not have";
                return 2;
            });
    }
}

}  // namespace cubi
