// Headless scenario scripts: one command a line, run in order against the game, frames only where a
// command runs them. Exit 0 when everything held, 1 when an expectation failed, 2 for a script error.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vector.h"

namespace cubi {

// Also the program's exit code for a scenario run.
enum ScenarioStatus {
    kScenarioOk = 0,
    kScenarioFailed = 1,       // an expectation did not hold, or the game could not do what was asked
    kScenarioScriptError = 2,  // an unknown command, a bad argument, an unknown name
};

// What a command may do to the running game.
class ScenarioHost {
  public:
    virtual ~ScenarioHost() = default;
    virtual void RunFrames(int n) = 0;
    // Runs frames until done() holds, at most timeoutSeconds of game time; false on timeout.
    virtual bool RunUntil(const std::function<bool()>& done, float timeoutSeconds) = 0;
    // Presses the pointer at a screen point (pixels, bottom-left origin) for one frame and releases it in
    // the next; runs those two frames.
    virtual void Tap(Vector2 screen) = 0;
    virtual void Print(const std::string& line) = 0;
    // Writes the current frame as PNG; false with a reason when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
};

// A host whose frames are stepped one at a time: running frames, waiting on a condition and tapping
// come from that step alone.
class SteppedScenarioHost : public ScenarioHost {
  public:
    void RunFrames(int n) override;
    bool RunUntil(const std::function<bool()>& done, float timeoutSeconds) override;
    void Tap(Vector2 screen) override;

  protected:
    virtual void Step() = 0;
    // True once no more frames may run (the game asked to quit).
    virtual bool Stopped() const { return false; }
};

// A command gets its arguments (without the command word) and returns a ScenarioStatus; on failure it
// puts the reason into message (the runner adds the line number).
using ScenarioCommand =
    std::function<int(ScenarioHost& host, const std::vector<std::string>& args, std::string& message)>;
void RegisterScenarioCommand(const std::string& name, int minArgs, int maxArgs, ScenarioCommand command);

// For commands: set the reason and return the status, as in `return ScenarioScriptError(m, "bad count")`.
inline ScenarioStatus ScenarioFailure(std::string& message, std::string reason) {
    message = std::move(reason);
    return kScenarioFailed;
}
inline ScenarioStatus ScenarioScriptError(std::string& message, std::string reason) {
    message = std::move(reason);
    return kScenarioScriptError;
}

// Whole-text number parsing for command arguments: false unless the whole text is the number.
bool ParseScenarioInt(const std::string& text, int& value);
bool ParseScenarioFloat(const std::string& text, float& value);

// Reads a named value: a registered static, pref:KEY, scene, frame, time, ads:banner, ads:card,
// exists:PATH, label:PATH, count:PREFIX. False when the name is unknown.
bool ReadScenarioValue(const std::string& name, std::string& value);

// Runs a whole script; prints failures as "script:LINE: message" to stderr.
ScenarioStatus RunScenario(ScenarioHost& host, const std::string& path);
ScenarioStatus RunScenarioText(ScenarioHost& host, const std::string& text, const std::string& sourceName);

// Commands the board provides (tile, play, dump); defined with the board.
void RegisterBoardScenarioCommands();
// keyplay PAIRS: the board played with Tab and Enter only.
void RegisterKeyScenarioCommands();
// Commands of the program around the scenes: app background|foreground, press NAME.
void RegisterAppScenarioCommands();

}  // namespace cubi
