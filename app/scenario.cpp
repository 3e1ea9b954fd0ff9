// The scenario language: parsing, names, comparisons and the built-in commands.
#include "app/scenario.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/audio/audio.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/file_read.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

// Runs scripts that hold one command a line, on a host that knows how to advance frames.
// RunScenarioText goes over the text twice: first it splits and checks the lines, then it runs
// them in order and stops at the first that fails. Commands that play feed Input and then ask the
// host for frames in which the game can react, while print, expect and until read the game through
// ReadScenarioValue. All commands live in one shared table, which must hold the built-ins before
// others are added or a script is checked.
struct CommandSpec {
    int minArgs, maxArgs;
    ScenarioCommand run;
};

// The map is built at the first call, so registering a command does not depend on the order in
// which static objects are constructed.
std::map<std::string, CommandSpec>& Commands() {
    static std::map<std::string, CommandSpec> c;
    return c;
}

// The whole text must be the number: "12x" stops short of the end, and empty text, a leading plus
// or a value outside int is refused. After a failure v may still have changed, as "12x" leaves 12
// in it.
bool ParseIntText(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloatText(const std::string& s, float& v) {
    // strtof would stop at the start of an empty text, which is also its end, and the test below
    // would take that for a number.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    // strtof also reads "nan" and "inf", and turns a number too large for a float into infinity;
    // isfinite refuses all three.
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// Runs of blanks separate words and are not kept, so a text put together again from words has
// single spaces.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool IsOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Numbers compare numerically (floats within 1e-4), anything else as text.
bool Compare(const std::string& seen, const std::string& op, const std::string& want) {
    // Both sides must be numbers, or both are compared as text. The tolerance counts as equality
    // for every operator: 1.00005 against 1 satisfies ==, <= and >=, but neither < nor >.
    float a, b;
    if (ParseFloatText(seen, a) && ParseFloatText(want, b)) {
        bool eq = std::fabs(a - b) <= 1e-4f;
        if (op == "==") return eq;
        if (op == "!=") return !eq;
        if (op == "<") return a < b && !eq;
        if (op == "<=") return a < b || eq;
        if (op == ">") return a > b && !eq;
        return a > b || eq;
    }
    // Text goes by character codes, not by the numbers inside it, so "10a" is less than "9a".
    int c = seen.compare(want);
    if (op == "==") return c == 0;
    if (op == "!=") return c != 0;
    if (op == "<") return c < 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    return c >= 0;
}

// Screen point of a UI element's centre or of a 3D object's position; false when off screen.
bool ScreenPointOf(Object* o, Vector2& p, std::string& why) {
    // An element with a rectangle is laid out in screen space already; anything else has to be
    // projected through the main camera.
    if (RectTransform* rt = RectOf(o)) {
        Rect r = rt->ScreenRect();
        p = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    } else {
        Camera* cam = MainCamera();
        if (!cam) {
            why = "no active camera to find " + o->name() + " on screen";
            return false;
        }
        Vector3 s = cam->WorldToScreenPoint(o->position());
        // A point behind the camera can still project to a plausible x and y, so the depth is
        // tested before they are used.
        if (s.z <= 0) {
            why = o->name() + " is behind the camera";
            return false;
        }
        p = {s.x, s.y};
    }
    // The right and bottom limits are exclusive: at a width of 1280 the last column is 1279, and x
    // = 1280 is off screen.
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width) ||
        p.y >= static_cast<float>(Screen::height)) {
        why = fmt::format("{} is off screen at ({:.0f}, {:.0f})", o->name(), p.x, p.y);
        return false;
    }
    return true;
}

// A condition "NAME [OP] VALUE" starting at args[i].
struct Condition {
    // The operator may be left out, so "expect scene Menu" means equality.
    std::string name, op = "==", value;
};

// Sets next to the index of the first word after the condition, where the caller finds a timeout
// or more text. With i = 1, "until frame >= 10 5" gives 4 and "until scene Menu 5" gives 3; both
// point at the 5. Returns false when the value is missing, also after an operator.
bool ParseCondition(const std::vector<std::string>& a, std::size_t i, Condition& c, std::size_t& next) {
    if (a.size() < i + 2) return false;
    c.name = a[i];
    if (IsOp(a[i + 1])) {
        if (a.size() < i + 3) return false;
        c.op = a[i + 1];
        c.value = a[i + 2];
        next = i + 3;
    } else {
        c.value = a[i + 1];
        next = i + 2;
    }
    return true;
}

// A drag runs its frames inside the command; an hour at 60 fps is more than any script means.
constexpr int kMaxDragFrames = 60 * 60 * 60;

void RegisterBuiltins() {
    auto& c = Commands();
    // One built-in stands for them all. Without this test a later call would put the built-ins
    // back over commands registered under the same names.
    if (c.count("frames")) return;
    c["frames"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                       int n;
                       if (!ParseIntText(a[0], n) || n < 0)
                           return ScenarioScriptError(m, "bad frame count '" + a[0] + "'");
                       h.RunFrames(n);
                       return kScenarioOk;
                   }};
    c["seconds"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                        float t;
                        if (!ParseFloatText(a[0], t) || t < 0)
                            return ScenarioScriptError(m, "bad seconds '" + a[0] + "'");
                        float end = Time::time + t;
                        // The timeout is a second longer than the wait, so the condition normally
                        // ends it: "seconds 2" at time 3 waits for 5 and would give up at 6. The
                        // small slack absorbs float rounding. The result is ignored, so a game
                        // that quits meanwhile does not fail the command.
                        h.RunUntil([end] { return Time::time >= end - 1e-6f; }, t + 1.0f);
                        return kScenarioOk;
                    }};
    c["print"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                      std::string v;
                      if (!ReadScenarioValue(a[0], v))
                          return ScenarioScriptError(m, "unknown name '" + a[0] + "'");
                      h.Print(a[0] + " = " + v);
                      return kScenarioOk;
                  }};
    c["set"] = {2, 2, [](ScenarioHost&, const std::vector<std::string>& a, std::string& m) {
                    if (a[0].rfind("pref:", 0) == 0) {
                        std::string key = a[0].substr(5);
                        int iv;
                        float fv;
                        // The spelling picks the stored type: "3" is saved as an int, while "3.0"
                        // is not wholly an int and is saved as a float.
                        if (ParseIntText(a[1], iv))
                            Prefs::SetInt(key, iv);
                        else if (ParseFloatText(a[1], fv))
                            Prefs::SetFloat(key, fv);
                        else
                            return ScenarioScriptError(m, "bad number '" + a[1] + "' for " + a[0]);
                        return kScenarioOk;
                    }
                    if (!Statics::Has(a[0])) return ScenarioScriptError(m, "unknown name '" + a[0] + "'");
                    if (!Statics::Write(a[0], a[1]))
                        return ScenarioScriptError(m, "bad value '" + a[1] + "' for " + a[0]);
                    return kScenarioOk;
                }};
    c["load"] = {1, 1, [](ScenarioHost&, const std::vector<std::string>& a, std::string& m) {
                     if (!World::Current().HasScene(a[0]))
                         return ScenarioScriptError(m, "unknown scene '" + a[0] + "'");
                     // No frame runs here; a script that needs frames for the new scene asks for
                     // them with its next commands.
                     World::Current().LoadScene(a[0]);
                     return kScenarioOk;
                 }};
    c["message"] = {2, 3, [](ScenarioHost&, const std::vector<std::string>& a, std::string& m) {
                        Object* o = Find(a[0]);
                        if (!o) return ScenarioScriptError(m, "no active object at '" + a[0] + "'");
                        MessageArg arg;
                        int iv;
                        if (a.size() == 3) {
                            // Only plain digits become an int argument. "-1" is sent as text, and
                            // so is a run of digits too long for an int. With no third word the
                            // argument stays as constructed.
                            bool digits = a[2].find_first_not_of("0123456789") == std::string::npos;
                            if (digits && ParseIntText(a[2], iv))
                                arg = iv;
                            else
                                arg = a[2];
                        }
                        SendMessage(o, a[1], arg);
                        return kScenarioOk;
                    }};
    c["click"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                      Object* o = Find(a[0]);
                      if (!o) return ScenarioScriptError(m, "no active object at '" + a[0] + "'");
                      Vector2 p;
                      // An object that is there but cannot be tapped is a failure of the game,
                      // whereas a path that finds nothing is an error in the script.
                      if (!ScreenPointOf(o, p, m)) return kScenarioFailed;
                      h.Tap(p);
                      return kScenarioOk;
                  }};
    // tap X Y, or tap world X Y Z: where that world point shows through the scene's main camera.
    c["tap"] = {2, 4, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                    if (a[0] == "world") {
                        Vector3 at;
                        // The command table allows two to four words for both forms, so each form
                        // checks its exact count here; "tap 1 2 3" gets past the first check of
                        // the script and is refused below.
                        if (a.size() != 4 || !ParseFloatText(a[1], at.x) || !ParseFloatText(a[2], at.y) ||
                            !ParseFloatText(a[3], at.z))
                            return ScenarioScriptError(m, "tap world needs three coordinates");
                        Camera* cam = MainCamera();
                        if (!cam) return ScenarioFailure(m, "no main camera to project through");
                        const Vector3 s = cam->WorldToScreenPoint(at);
                        if (s.z <= 0) return ScenarioFailure(m, "that point is behind the main camera");
                        h.Tap({s.x, s.y});
                        return kScenarioOk;
                    }
                    if (a.size() != 2) return ScenarioScriptError(m, "tap takes X Y or world X Y Z");
                    float x, y;
                    if (!ParseFloatText(a[0], x) || !ParseFloatText(a[1], y))
                        return ScenarioScriptError(m, "bad coordinates");
                    h.Tap({x, y});
                    return kScenarioOk;
                }};
    c["drag"] = {5, 5, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                     float x0, y0, x1, y1;
                     int n;
                     if (!ParseFloatText(a[0], x0) || !ParseFloatText(a[1], y0) ||
                         !ParseFloatText(a[2], x1) || !ParseFloatText(a[3], y1) || !ParseIntText(a[4], n) ||
                         n < 1 || n > kMaxDragFrames)
                         return ScenarioScriptError(m, "bad drag arguments");
                     Input::FeedPointerPosition({x0, y0});
                     Input::FeedPointerButton(0, true);
                     // The press gets a frame of its own at the start point, so the drag begins
                     // there and not at the first step.
                     h.RunFrames(1);
                     for (int i = 1; i <= n; ++i) {
                         // i runs from 1 to n, so the last step reaches the end point: from x 0 to
                         // 100 in 4 steps the pointer is at 25, 50, 75 and 100. With the press and
                         // the release the drag takes n + 2 frames.
                         float t = static_cast<float>(i) / static_cast<float>(n);
                         Input::FeedPointerPosition({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
                         h.RunFrames(1);
                     }
                     // The button comes up only after a frame at the end point, and the pointer
                     // does not move again before the release.
                     Input::FeedPointerButton(0, false);
                     h.RunFrames(1);
                     return kScenarioOk;
                 }};
    c["wheel"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                      float d;
                      if (!ParseFloatText(a[0], d))
                          return ScenarioScriptError(m, "bad wheel delta '" + a[0] + "'");
                      Input::FeedScroll(d);
                      h.RunFrames(1);
                      return kScenarioOk;
                  }};
    // key NAME, or a chord like ctrl+shift+z: the keys go down in order in one frame and come up in
    // the next, the last one first.
    c["key"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                    // The whole chord is looked up before any key is fed, so an unknown name in it
                    // leaves no key held down.
                    std::vector<Key> chord;
                    std::size_t from = 0;
                    for (;;) {
                        const std::size_t plus = a[0].find('+', from);
                        // For "ctrl+shift+z" the parts start at 0, 5 and 11. At the last one find
                        // returns npos, which substr takes as "to the end".
                        const std::string part =
                            a[0].substr(from, plus == std::string::npos ? plus : plus - from);
                        Key k = Input::KeyFromName(part);
                        if (k == Key::None)
                            return ScenarioScriptError(
                                m, "unknown key '" + part + "'" + (part == a[0] ? "" : " in '" + a[0] + "'"));
                        chord.push_back(k);
                        if (plus == std::string::npos) break;
                        from = plus + 1;
                    }
                    for (Key k : chord) Input::FeedKey(k, true);
                    for (auto k = chord.rbegin(); k != chord.rend(); ++k) Input::FeedKey(*k, false);
                    // Both the presses and the releases are fed by now; the two frames give each
                    // its turn.
                    h.RunFrames(2);
                    return kScenarioOk;
                }};
    // touch ID began|moved|ended X Y: one touch event, then one frame (for pinch and drag paths).
    c["touch"] = {4, 4, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                      int id;
                      float x, y;
                      if (!ParseIntText(a[0], id) || !ParseFloatText(a[2], x) || !ParseFloatText(a[3], y))
                          return ScenarioScriptError(m, "bad touch arguments");
                      TouchPhase ph;
                      if (a[1] == "began")
                          ph = TouchPhase::Began;
                      else if (a[1] == "moved")
                          ph = TouchPhase::Moved;
                      else if (a[1] == "ended")
                          ph = TouchPhase::Ended;
                      else
                          return ScenarioScriptError(m, "bad touch phase '" + a[1] + "'");
                      // Set only once the arguments have passed, and left on for the rest of the
                      // run. A gesture spans several lines with the same ID, and two fingers are
                      // two IDs on alternating lines, each event taking its own frame.
                      Input::touchSupported = true;
                      Input::FeedTouch(id, ph, {x, y});
                      h.RunFrames(1);
                      return kScenarioOk;
                  }};
    c["screenshot"] = {1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
                           return h.Screenshot(a[0], m) ? kScenarioOk : kScenarioFailed;
                       }};
}

// Counts active objects only. The prefix must stand at the start of the name, so "Cube" also
// counts "Cube12", and an empty prefix counts every active object. The order of the visit does not
// matter to a sum.
int CountPrefix(const std::string& prefix) {
    int n = 0;
    World::Current().ForEachUnordered([&](Object& o) {
        if (o.activeInHierarchy() && o.name().rfind(prefix, 0) == 0) ++n;
    });
    return n;
}

}  // namespace

bool ParseScenarioInt(const std::string& text, int& value) {
    return ParseIntText(text, value);
}
bool ParseScenarioFloat(const std::string& text, float& value) {
    return ParseFloatText(text, value);
}

// The built-ins go in first, so a command registered under one of their names replaces it and
// stays in place. Registering a name twice keeps the later command.
void RegisterScenarioCommand(const std::string& name, int minArgs, int maxArgs, ScenarioCommand command) {
    RegisterBuiltins();
    Commands()[name] = {minArgs, maxArgs, std::move(command)};
}

// Registered statics are tried first and would hide a built-in name spelled the same. False means
// that the name cannot be read now, and value is then left as it was, which the timeout message of
// until relies on.
bool ReadScenarioValue(const std::string& name, std::string& value) {
    if (auto v = Statics::Read(name)) {
        value = *v;
        return true;
    }
    if (name == "scene") return value = World::Current().activeScene(), true;
    if (name == "frame") return value = std::to_string(World::Current().frame()), true;
    if (name == "quit") return value = World::Current().quitRequested() ? "true" : "false", true;
    if (name == "time") return value = fmt::format("{}", Time::time), true;
    auto after = [&](const char* p) { return name.substr(std::char_traits<char>::length(p)); };
    if (name.rfind("pref:", 0) == 0) {
        std::string key = after("pref:");
        // Texts are moved in, not assigned from literals: GCC 12 at -O3 misreads that as an overlapping copy.
        if (!Prefs::HasKey(key)) return value = std::string("0"), true;
        float f = Prefs::GetFloat(key);
        int i = Prefs::GetInt(key);
        // The preference is read both ways, and the whole number is shown when the two agree. No
        // int equals 2.5, so that prints as a float.
        value = static_cast<float>(i) == f ? std::to_string(i) : fmt::format("{}", f);
        return true;
    }
    // What the ads stand-in shows: 1 while its banner strip / its full-screen card is up.
    if (name == "ads:banner" || name == "ads:card") {
        AdsService* ads = CurrentAdsService();
        // With no ads service an overlay with its default values is read, so these names stay
        // known to scripts.
        const AdOverlay overlay = ads ? ads->CurrentOverlay() : AdOverlay{};
        return value = (name == "ads:banner" ? overlay.bannerVisible : overlay.fullscreenVisible) ? "1" : "0",
               true;
    }
    // sound:NAME counts the audible plays of a sound so far; soundframe:NAME is the frame of its last
    // play request (-1 for none).
    if (name.rfind("sound:", 0) == 0)
        return value = std::to_string(Audio::AudibleCount(after("sound:"))), true;
    if (name.rfind("soundframe:", 0) == 0)
        return value = std::to_string(Audio::LastFrame(after("soundframe:"))), true;
    if (name.rfind("exists:", 0) == 0) return value = std::string(Find(after("exists:")) ? "1" : "0"), true;
    if (name.rfind("count:", 0) == 0) return value = std::to_string(CountPrefix(after("count:"))), true;
    if (name.rfind("label:", 0) == 0) {
        Object* o = Find(after("label:"));
        Label* l = o ? o->Get<Label>() : nullptr;
        // A missing object and one without a Label both make the name unreadable, rather than
        // giving an empty text that an expect could match by accident.
        if (!l) return false;
        value = l->text;
        return true;
    }
    return false;
}

ScenarioStatus RunScenarioText(ScenarioHost& host, const std::string& text, const std::string& source) {
    RegisterBuiltins();
    struct Line {
        // The line's number in the script, kept because blank and comment lines are dropped from
        // the list.
        int number;
        std::vector<std::string> words;
    };
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Reports in the form source:line: message and hands the code back, so a caller can report and
    // return in one statement.
    auto fail = [&](int line, ScenarioStatus code, const std::string& msg) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, msg.c_str());
        return code;
    };
    // Check every line's command and argument count before anything runs, so a typo near the end
    // does not cost a whole run.
    while (std::getline(in, raw)) {
        ++number;
        // A # starts a comment wherever it stands, even inside an expected text, so no value in a
        // script can contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        auto words = Split(raw);
        if (words.empty()) continue;
        const std::string& cmd = words[0];
        if (cmd == "expect" || cmd == "until") {
            Condition c;
            std::size_t next;
            if (!ParseCondition(words, 1, c, next))
                return fail(number, kScenarioScriptError, cmd + " needs NAME [OP] VALUE");
            // An expected text runs to the end of the line, so labels with spaces can be checked.
            if (cmd == "until" && words.size() > next + 1)
                return fail(number, kScenarioScriptError, "too many arguments to " + cmd);
        } else if (cmd == "dump") {
            // The form is checked before the table is asked, so a misspelt dump gets the same
            // message whether or not the command is registered.
            const bool named = words.size() == 4 && (words[2] == "as" || words[2] == "like");
            if ((words.size() != 2 && !named) || words[1] != "board")
                return fail(number, kScenarioScriptError,
                            "dump needs 'board', 'board as NAME' or 'board like NAME'");
            if (!Commands().count("dump"))
                return fail(number, kScenarioScriptError, "dump board is not available in this build");
        } else {
            auto it = Commands().find(cmd);
            if (it == Commands().end())
                return fail(number, kScenarioScriptError, "unknown command '" + cmd + "'");
            // The command word itself does not count: "tap world 1 2 3" has four arguments.
            int n = static_cast<int>(words.size()) - 1;
            if (n < it->second.minArgs || n > it->second.maxArgs)
                return fail(number, kScenarioScriptError,
                            fmt::format("{} takes {} to {} arguments, got {}", cmd, it->second.minArgs,
                                        it->second.maxArgs, n));
        }
        // cmd refers into words, so it must not be used after this move.
        lines.push_back({number, std::move(words)});
    }

    for (const Line& line : lines) {
        const auto& w = line.words;
        const std::string& cmd = w[0];
        if (cmd == "expect" || cmd == "until") {
            Condition c;
            std::size_t next;
            // The first pass accepted these same words, so the result needs no test.
            ParseCondition(w, 1, c, next);
            // For "expect label:Title Level 3" the condition takes "Level" and this adds " 3".
            // Several blanks in the script become one.
            if (cmd == "expect")
                for (std::size_t i = next; i < w.size(); ++i) c.value += " " + w[i];
            std::string seen;
            // The name must be readable before until starts to wait, too. A script that waits for
            // the text of a label still to appear first waits on exists: for its object.
            if (!ReadScenarioValue(c.name, seen))
                return fail(line.number, kScenarioScriptError, "unknown name '" + c.name + "'");
            if (cmd == "expect") {
                if (!Compare(seen, c.op, c.value))
                    return fail(
                        line.number, kScenarioFailed,
                        fmt::format("expect {} {} {} failed: {} is {}", c.name, c.op, c.value, c.name, seen));
                continue;
            }
            // Game seconds, used when the line gives none. The word is checked only when the line
            // runs; with 0 the condition is tested once and no frame passes.
            float timeout = 30.0f;
            if (next < w.size() && (!ParseFloatText(w[next], timeout) || timeout < 0))
                return fail(line.number, kScenarioScriptError, "bad timeout '" + w[next] + "'");
            bool ok = host.RunUntil(
                [&] {
                    std::string v;
                    // A name that stops being readable during the wait counts as not yet met, so a
                    // label may vanish and come back before the timeout.
                    return ReadScenarioValue(c.name, v) && Compare(v, c.op, c.value);
                },
                timeout);
            if (!ok) {
                // seen still holds the value from before the wait. If the name can no longer be
                // read, that older value is what the message shows.
                ReadScenarioValue(c.name, seen);
                return fail(line.number, kScenarioFailed,
                            fmt::format("until {} {} {} timed out after {} s: {} is {}", c.name, c.op,
                                        c.value, timeout, c.name, seen));
            }
            continue;
        }
        std::vector<std::string> args(w.begin() + 1, w.end());
        std::string message;
        // The first pass found each command in the table, so the brackets do not add an empty
        // entry here.
        const int rc = Commands()[cmd].run(host, args, message);
        // Commands return a plain int; any code other than success and kScenarioFailed is reported
        // as a script error.
        if (rc != kScenarioOk)
            return fail(line.number, rc == kScenarioFailed ? kScenarioFailed : kScenarioScriptError,
                        cmd + ": " + message);
    }
    return kScenarioOk;
}

ScenarioStatus RunScenario(ScenarioHost& host, const std::string& path) {
    // A script is text of modest size; a device or FIFO given by mistake must not hang or fill memory.
    constexpr std::size_t kMaxScriptBytes = 16 * kMiB;
    std::string text;
    FileReadResult r = ReadRegularFile(path, kMaxScriptBytes, text);
    if (!r.ok()) {
        std::fprintf(stderr, "%s:0: cannot run the script: %s\n", path.c_str(), r.error.c_str());
        return kScenarioScriptError;
    }
    // A byte order mark left in place would become part of the first word, and the first command
    // would be unknown.
    return RunScenarioText(host, std::string(SkipUtf8Bom(text)), path);
}

void SteppedScenarioHost::RunFrames(int n) {
    // Stopped() is asked before each step, so a game that quits ends the run early. The caller is
    // not told.
    for (int i = 0; i < n && !Stopped(); ++i) Step();
}

bool SteppedScenarioHost::RunUntil(const std::function<bool()>& done, float timeoutSeconds) {
    const float start = Time::time;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the very last step still counts as success.
    while (!done()) {
        if (Time::time - start >= timeoutSeconds - 1e-6f || Stopped()) return false;
        Step();
    }
    return true;
}

void SteppedScenarioHost::Tap(Vector2 screen) {
    Input::FeedPointerPosition(screen);
    // Press and release are fed a frame apart, so the game gets a frame with the button down
    // before it comes up, at the same point.
    Input::FeedPointerButton(0, true);
    RunFrames(1);
    Input::FeedPointerButton(0, false);
    RunFrames(1);
}

}  // namespace cubi
