// The level save's file format (JSON), its file beside the prefs, and preparing a continue.
#include "play/level_resume.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "platform/services/atomic_file.h"
#include "platform/services/file_read.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace cubi::play {

// Turns a level in progress into JSON text and back, and keeps that text in one file. Loading
// passes through stages: the text must parse, its fields must pass the Reader, and the level it
// names must exist; a file that fails one is moved aside and logged. PrepareContinue runs that
// chain, copies the result into the selection statics, then parks the save in this slot, from
// which the play scene takes it.
std::optional<LevelSave> PendingContinue::save;

namespace {

using Json = nlohmann::json;
// Compared for equality on load, so raising it makes files written with the old number unusable.
constexpr int kFormat = 1;
constexpr std::size_t kMaxSaveBytes = 4 * 1024 * 1024;

// A cell is stored by position, x, y, z, face, as in [3,0,2,5]; Reader::Cells relies on the same
// order.
Json CellsToJson(const std::vector<CellFace>& cells) {
    Json a = Json::array();
    for (const CellFace& c : cells) a.push_back({c.x, c.y, c.z, c.face});
    return a;
}

Json StepsToJson(const std::vector<BoardStep>& steps) {
    Json a = Json::array();
    // Three pairs that each start with a string make the braces a JSON object, not an array.
    for (const BoardStep& s : steps)
        a.push_back({{"kind", s.kind == BoardStep::Kind::Match ? "match" : "reshuffle"},
                     {"before", CellsToJson(s.before)},
                     {"after", CellsToJson(s.after)}});
    return a;
}

// Field readers that say which field is wrong instead of throwing.
struct Reader {
    std::string error;
    // A value with a decimal point, such as 3.0, is refused here, while Float also takes whole
    // numbers. The out parameter is written only once the checks have passed.
    bool Int(const Json& o, const char* key, int& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_number_integer()) return Fail(key, "a whole number");
        const auto v = it->get<long long>();
        // Keeps the cast below within a 32-bit int; 2000000000 would still fit but is refused.
        if (v < -1000000000LL || v > 1000000000LL) return Fail(key, "a whole number in range");
        out = static_cast<int>(v);
        return true;
    }
    bool Float(const Json& o, const char* key, float& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_number()) return Fail(key, "a number");
        // Beyond a float's range it would read as infinity, which no save can write back.
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e30) return Fail(key, "a number in range");
        out = static_cast<float>(v);
        return true;
    }
    bool Bool(const Json& o, const char* key, bool& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_boolean()) return Fail(key, "true or false");
        out = it->get<bool>();
        return true;
    }
    bool Cells(const Json& o, const char* key, std::vector<CellFace>& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_array()) return Fail(key, "a list of cells");
        out.clear();
        for (const Json& c : *it) {
            if (!c.is_array() || c.size() != 4) return Fail(key, "cells of four whole numbers");
            // The type is tested before get, which would throw on a string. The range is only a
            // coarse limit: whether the cells fit the board is decided later by RestoreCells. An
            // empty list passes.
            for (const Json& v : c)
                if (!v.is_number_integer() || v.get<long long>() < -1 || v.get<long long>() > 1000)
                    return Fail(key, "cells of four whole numbers");
            out.push_back({c[0].get<int>(), c[1].get<int>(), c[2].get<int>(), c[3].get<int>()});
        }
        return true;
    }
    bool Steps(const Json& o, const char* key, std::vector<BoardStep>& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_array()) return Fail(key, "a list of moves");
        out.clear();
        for (const Json& s : *it) {
            if (!s.is_object()) return Fail(key, "a list of moves");
            auto kind = s.find("kind");
            if (kind == s.end() || !kind->is_string() || (*kind != "match" && *kind != "reshuffle"))
                return Fail(key, "moves of kind match or reshuffle");
            BoardStep step;
            step.kind = *kind == "match" ? BoardStep::Kind::Match : BoardStep::Kind::Reshuffle;
            // Cells has already set the error, so the message names "before" or "after" rather
            // than the list that holds the step.
            if (!Cells(s, "before", step.before) || !Cells(s, "after", step.after)) return false;
            if (step.kind == BoardStep::Kind::Match && step.before.size() != 2)
                return Fail(key, "matches of two tiles");
            out.push_back(std::move(step));
        }
        return true;
    }
    // Returns false so that a reader can report and give up in one statement, giving for example:
    // "level" is not a whole number.
    bool Fail(const char* key, const char* what) {
        error = fmt::format("\"{}\" is not {}", key, what);
        return false;
    }
};

}  // namespace

// Floats widen to double in JSON and narrow back on load, so a finite value survives the round
// trip exactly. A NaN would be dumped as null, which Reader::Float then refuses.
std::string LevelSaveToText(const LevelSave& s) {
    Json doc = {{"format", kFormat},
                {"source", s.source},
                {"theme", s.theme},
                {"newThemes", s.newThemes},
                {"level", s.level},
                {"levelNumber", s.levelNumber},
                {"style", s.style},
                {"seconds", s.seconds},
                {"hints", s.hints},
                {"reshuffles", s.reshuffles},
                {"camera", {{"distance", s.distance}, {"look", s.look}, {"tilt", s.tilt}}},
                {"cells", CellsToJson(s.cells)},
                {"undo", StepsToJson(s.undo)},
                {"redo", StepsToJson(s.redo)}};
    return doc.dump() + "\n";
}

bool LevelSaveFromText(const std::string& text, LevelSave& s, std::string& error) {
    // The false turns exceptions off: bad text yields a discarded value, tested on the next line.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return error = "not a JSON object", false;
    Reader r;
    int format = 0;
    // Checked before the other fields, so a save of another format is reported by its number and
    // not as a missing field.
    if (!r.Int(doc, "format", format)) return error = r.error, false;
    if (format != kFormat)
        return error = fmt::format("format {} is not known to this version", format), false;
    LevelSave out;
    auto camera = doc.find("camera");
    // The chain stops at the first failure, so the error names the first bad field. The camera
    // test must stay ahead of the reads through *camera, which would otherwise dereference the end
    // iterator.
    const bool ok = r.Int(doc, "source", out.source) && r.Int(doc, "theme", out.theme) &&
                    r.Bool(doc, "newThemes", out.newThemes) && r.Int(doc, "level", out.level) &&
                    r.Int(doc, "levelNumber", out.levelNumber) && r.Int(doc, "style", out.style) &&
                    r.Float(doc, "seconds", out.seconds) && r.Int(doc, "hints", out.hints) &&
                    r.Int(doc, "reshuffles", out.reshuffles) &&
                    (camera != doc.end() && camera->is_object() ? true : r.Fail("camera", "an object")) &&
                    r.Float(*camera, "distance", out.distance) && r.Float(*camera, "look", out.look) &&
                    r.Float(*camera, "tilt", out.tilt) && r.Cells(doc, "cells", out.cells) &&
                    r.Steps(doc, "undo", out.undo) && r.Steps(doc, "redo", out.redo);
    if (!ok) return error = r.error, false;
    if (out.seconds < 0 || out.seconds > 1e6f) return error = "\"seconds\" is out of range", false;
    // Assigned only after every check, so the caller's save is untouched on failure.
    s = std::move(out);
    return true;
}

std::string LevelSavePath() {
    const std::string prefs = Prefs::FilePath();
    if (prefs.empty()) return std::string();
    // Prefs at /a/prefs.json give /a/resume.json.
    return (std::filesystem::path(prefs).parent_path() / "resume.json").string();
}

void WriteLevelSave(const LevelSave& save) {
    const std::string path = LevelSavePath();
    // The text is built here, before the handover, so the caller may change its save straight
    // afterwards.
    if (!path.empty()) BackgroundFileWriter::Write(path, LevelSaveToText(save), "resume");
}

void FlushLevelSave() {
    BackgroundFileWriter::Flush();
}

std::optional<LevelSave> ReadLevelSave() {
    const std::string path = LevelSavePath();
    if (path.empty()) return std::nullopt;
    BackgroundFileWriter::Flush();  // a save still on its way is the one to read
    std::string text, why;
    FileReadResult r = ReadRegularFile(path, kMaxSaveBytes, text);
    // No file is the normal case of nothing to continue, so it is not logged.
    if (r.status == FileReadStatus::kMissing) return std::nullopt;
    LevelSave save;
    if (r.ok()) {
        if (LevelSaveFromText(std::string(SkipUtf8Bom(text)), save, why)) return save;
    } else {
        why = r.error.empty() ? std::string("it cannot be read") : r.error;
    }
    std::string moveError;
    // Once moved, the bad file is no longer found under this path, so the next read does not
    // report it again.
    const std::string moved = MoveFileAside(path, moveError);
    if (moved.empty())
        Log::Error(fmt::format("resume: {} is unusable ({}) and could not be moved aside: {}", path, why,
                               moveError));
    else
        Log::Error(fmt::format("resume: {} is unusable ({}); moved it to {}", path, why, moved));
    return std::nullopt;
}

void DeleteLevelSave() {
    const std::string path = LevelSavePath();
    if (!path.empty()) BackgroundFileWriter::Remove(path);
}

namespace {

// Why a save names no level this build has, or empty when it names one.
std::string LevelProblem(const LevelSave& s) {
    // A range test: a source added beyond kChallenge is refused until this bound moves.
    if (s.source < PlayMode::kThemes || s.source > PlayMode::kChallenge)
        return fmt::format("it comes from screen {}, which does not exist", s.source);
    if (s.level < 0) return fmt::format("level index {} is negative", s.level);
    if (s.style != 0 && s.style != 1) return fmt::format("tile style {} does not exist", s.style);
    // These two sources do not use the theme, and their level index has no upper limit here.
    if (s.source == PlayMode::kRandomSet || s.source == PlayMode::kChallenge) return std::string();
    // The flag and the number must agree: theme 11 passes only with newThemes set, and theme 5
    // never does.
    const bool known = s.newThemes ? (s.theme >= 10 && s.theme <= 12) : (s.theme >= 0 && s.theme <= 2);
    if (!known)
        return fmt::format("theme {} is not one of the {} themes", s.theme, s.newThemes ? "new" : "classic");
    // Indices start at 0, so a classic theme accepts 69 and refuses 70.
    const int levels = s.newThemes ? 210 : 70;
    if (s.level >= levels) return fmt::format("theme {} has no level index {}", s.theme, s.level);
    return std::string();
}

}  // namespace

std::optional<LevelSave> ReadUsableLevelSave() {
    std::optional<LevelSave> save = ReadLevelSave();
    if (!save) return save;
    // An empty problem means the save is usable. The path cannot be empty inside this branch,
    // because a save was just read from it.
    if (const std::string problem = LevelProblem(*save); !problem.empty()) {
        const std::string path = LevelSavePath();
        std::string moveError;
        const std::string moved = MoveFileAside(path, moveError);
        Log::Error(
            fmt::format("resume: {} names no level of this game ({}); {}", path, problem,
                        moved.empty() ? "could not move it aside: " + moveError : "moved it to " + moved));
        return std::nullopt;
    }
    return save;
}

bool PrepareContinue() {
    std::optional<LevelSave> save = ReadUsableLevelSave();
    // Nothing has been assigned yet, so a refused save leaves the player's selection as it was.
    if (!save) return false;
    PlayMode::Source = save->source;
    MenuScript::SelNewVer = save->newThemes;
    MenuScript::SelStyle = save->style;
    // Each kind of source keeps its chosen level in its own variable, and only the matching one is
    // set.
    if (save->source == PlayMode::kChallenge) {
        MenuScript::SelLevelB = save->level;
    } else if (save->source == PlayMode::kRandomSet) {
        MenuScript::SelLevelC = save->level;
    } else {
        MenuScript::SelThemes = save->theme;
        // Keeps the write inside the SelLevel table; PlayScript::Start makes the same test before
        // reading it.
        if (save->theme >= 0 && save->theme < MenuScript::kSelLevelCount)
            MenuScript::SelLevel[save->theme] = save->level;
    }
    // Comes last because the lines above still read the save, which is moved from here.
    PendingContinue::save = std::move(save);
    return true;
}

}  // namespace cubi::play
