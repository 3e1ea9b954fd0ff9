// Command line parsing with CLI11.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/version.h"
#include "platform/services/ads.h"

namespace cubi {

// Fills an Options in two stages. CLI11 first writes the fields bound by reference and runs each
// option's own check; then --seed and --level, held as text in locals, are parsed by hand under
// rules the library's checks do not cover. A field whose option is not given keeps the value the
// caller passed in, so the defaults are those of Options itself. Each path that returns false sets
// exitCode first, which lets main return it as it stands.
bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
    CLI::App app{"Cubitaire: a 3D tile-matching solitaire"};
    app.add_option("--scene", o.scene,
                   "Start at this scene instead of the first one: Boot, Start, Menu, LevelSingle, MainGame, "
                   "LevelChallenge, LevelRandom, LevelThemed, Gallery, Placeholder");
    // Taken as text and checked here: the library would wrap "-1" round to a huge unsigned seed.
    std::string seedText;
    // The option itself is kept, because only its count tells "--seed 0" from no seed at all.
    auto* seed = app.add_option("--seed", seedText,
                                "Seed of the random source, 0 to 18446744073709551615 "
                                "(default: from the clock)");
    app.add_option("--prefs", o.prefs, "Preferences file (default: $XDG_DATA_HOME/cubitaire/prefs.json)");
    app.add_option("--width", o.width, "Width in pixels")->check(CLI::Range(1, 16384));
    app.add_option("--height", o.height, "Height in pixels")->check(CLI::Range(1, 16384));
    app.add_flag("--headless", o.headless, "Run without a window (fixed frame time, offscreen screenshots)");
    app.add_option("--script", o.script, "Scenario script to run headless")->check(CLI::ExistingFile);
    // NaN passes a range check (every comparison with it is false), so finiteness is checked first.
    app.add_option("--dt", o.dt, "Frame time of headless runs in seconds")
        ->check(CLI::Validator(
            [](std::string& text) {
                float v = 0;
                const bool number = CLI::detail::lexical_cast(text, v);
                return number && std::isfinite(v) ? std::string() : "not a finite number: " + text;
            },
            "FINITE"))
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--fps", o.fps, "Most frames a second in a window, 1-1000 (default 60)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--ads", o.ads, "Advertising stand-in: offline or fill")
        ->check(CLI::IsMember({"offline", "fill"}));
    app.add_option("--consent", o.consent,
                   "How the consent flow ends: allowed, denied, error or form, each with an optional "
                   ":SECONDS of game time, or never (default: allowed for offline ads, form:3 for fill)")
        ->check([](const std::string& text) {
            // In CLI11 an empty string from a check means the text passed. The parsed script is
            // dropped here: o.consent stays text, and Game::Start parses it again.
            std::string why;
            return ParseConsentScript(text, why) ? std::string() : why;
        });
    app.add_flag("--demo", o.demo, "Play a level by itself");
    std::string level;
    app.add_option("--level", level,
                   "Level to play as THEME:INDEX (themes 0, 1, 2 with 70 levels; 10, 11, 12 with 210), "
                   "e.g. 12:7; default 0:0");
    app.add_flag("--continue", o.continueLevel,
                 "Play on the level left unfinished last time, if one is saved (else start as usual)");
    app.add_flag("--version", o.version, "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too. exit() prints the help or the error and
        // returns 0 for help; its various error codes are folded into the one code 2.
        exitCode = app.exit(e);
        if (exitCode != 0) exitCode = 2;
        return false;
    }
    o.seedGiven = seed->count() > 0;
    if (o.seedGiven) {
        const char* begin = seedText.data();
        const char* end = begin + seedText.size();
        auto [stop, ec] = std::from_chars(begin, end, o.seed);
        // from_chars takes no sign or leading space for an unsigned type. The stop test refuses
        // "12x", and ec refuses 18446744073709551616, one past the largest seed.
        if (seedText.empty() || ec != std::errc() || stop != end) {
            std::fprintf(stderr, "--seed: '%s' is not a whole number from 0 to 18446744073709551615\n",
                         seedText.c_str());
            exitCode = 2;
            return false;
        }
    }
    if (!level.empty()) {
        int theme = -1, index = -1;
        char rest = 0;
        // The %c catches trailing text: "12:7" fills two fields and passes, "12:7x" fills three
        // and "12:" only one, so both are refused.
        const bool parsed = std::sscanf(level.c_str(), "%d:%d%c", &theme, &index, &rest) == 2;
        const bool classic = theme >= 0 && theme <= 2 && index >= 0 && index < 70;
        const bool fresh = theme >= 10 && theme <= 12 && index >= 0 && index < 210;
        // The index limit depends on the theme: 10:70 is a level, 0:70 is not, and theme 3 belongs
        // to neither range.
        if (!parsed || !(classic || fresh)) {
            std::fprintf(stderr,
                         "--level: '%s' is not THEME:INDEX with theme 0-2 (index 0-69) or 10-12 "
                         "(index 0-209)\n",
                         level.c_str());
            exitCode = 2;
            return false;
        }
        o.levelTheme = theme;
        o.levelIndex = index;
    }
    // Only the headless runner plays scripts, so a script implies it.
    if (!o.script.empty()) o.headless = true;
    // This comes after the checks above, so --version with a malformed seed or level still ends
    // with code 2.
    if (o.version) {
        std::printf("%s\n", VersionText().c_str());
        exitCode = 0;
        return false;
    }
    return true;
}

}  // namespace cubi
