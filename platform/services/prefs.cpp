// The preferences store: an in-memory map that is loaded from and saved to one JSON file.
#include "platform/services/prefs.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "platform/services/log.h"

namespace cubi {
namespace {

// Floats are stored as 32-bit floats in the JSON tree too, so a value written and read back is the
// same float, and the file shows the shortest text for it ("0.1", not "0.100000001490116").
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> values;
    std::string file;  // empty: memory only
};

Store& S() {
    static Store s;
    return s;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // truncates towards zero
}

// Records the parser's message without exceptions, so loading works in builds without them.
struct ErrorOnlySax : nlohmann::json_sax<Json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says what and where.
        message = ex.what();
        std::size_t tagEnd = message.rfind("] ", message.find("parse error"));
        if (message.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos)
            message.erase(0, tagEnd + 2);
        return false;
    }
};

// Reads a whole file; on failure returns false with the reason.
bool ReadWholeFile(const std::string& path, std::string& out, int& err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Moves a bad file out of the way so the next save does not overwrite what a player may want back.
std::string MoveAside(const std::string& file) {
    std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(target, ec) && i < 100; ++i)
        target = base + "-" + std::to_string(i);
    if (::rename(file.c_str(), target.c_str()) != 0) {
        int err = errno;
        Log::Error(fmt::format("prefs: could not move {} aside to {}: {}", file, target, ErrnoText(err)));
        return std::string();
    }
    return target;
}

void Reject(const std::string& file, const std::string& what) {
    std::string moved = MoveAside(file);
    if (moved.empty())
        Log::Error(fmt::format("prefs: {} {}; starting from defaults", file, what));
    else
        Log::Error(fmt::format("prefs: {} {}; moved it to {} and starting from defaults", file, what, moved));
}

void Load(const std::string& file, std::map<std::string, Value>& values) {
    std::string text;
    int err = 0;
    if (!ReadWholeFile(file, text, err)) {
        if (err == ENOENT) return;  // first run
        Reject(file, "could not be read (" + ErrnoText(err) + ")");
        return;
    }
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        ErrorOnlySax sax;
        Json::sax_parse(text, &sax);
        Reject(file, "is corrupt (" + (sax.message.empty() ? std::string("parse error") : sax.message) + ")");
        return;
    }
    if (!doc.is_object()) {
        Reject(file, "is corrupt (the top level is not an object)");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        switch (v.type()) {
            case Json::value_t::number_integer:
                values[it.key()] = ClampToInt(static_cast<double>(v.get<std::int64_t>()));
                break;
            case Json::value_t::number_unsigned:
                values[it.key()] = ClampToInt(static_cast<double>(v.get<std::uint64_t>()));
                break;
            case Json::value_t::number_float:
                values[it.key()] = v.get<float>();
                break;
            case Json::value_t::string:
                values[it.key()] = v.get<std::string>();
                break;
            case Json::value_t::boolean:
                values[it.key()] = v.get<bool>() ? 1 : 0;
                break;
            case Json::value_t::null:
                break;  // a non-finite float was saved; it reads as missing
            default:
                Log::Error(
                    fmt::format("prefs: {}: key \"{}\" holds an array or object; ignored", file, it.key()));
                break;
        }
    }
}

std::string Serialize(const std::map<std::string, Value>& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = static_cast<std::int64_t>(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isfinite(*f))
                doc[key] = *f;
            else
                doc[key] = nullptr;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    // "replace" keeps dump() from throwing on keys or texts that are not valid UTF-8.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');
    return text;
}

bool WriteAll(int fd, const std::string& data, int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& dir, int& err) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    if (!ok) err = errno;
    ::close(fd);
    return ok;
}

}  // namespace

void Prefs::Open(const std::string& file) {
    Store& s = S();
    s.values.clear();
    s.file = file;
    Load(file, s.values);
}

void Prefs::UseMemoryOnly() {
    Store& s = S();
    s.values.clear();
    s.file.clear();
}

int Prefs::GetInt(const std::string& key, int def) {
    const auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const float* f = std::get_if<float>(&it->second)) return std::isnan(*f) ? def : ClampToInt(*f);
    return def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    const auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    const auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const std::string* t = std::get_if<std::string>(&it->second)) return *t;
    return def;
}

void Prefs::SetInt(const std::string& key, int value) {
    S().values[key] = value;
}

void Prefs::SetFloat(const std::string& key, float value) {
    S().values[key] = value;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    S().values[key] = value;
}

bool Prefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    S().values.erase(key);
}

void Prefs::DeleteAll() {
    S().values.clear();
}

namespace {
std::function<void()>& AfterSave() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Prefs::SetAfterSave(std::function<void()> hook) {
    AfterSave() = std::move(hook);
}

bool Prefs::Save() {
    const Store& s = S();
    if (s.file.empty()) return true;
    const std::string& file = s.file;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::string dir = parent.empty() ? std::string(".") : parent.string();

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error(
            fmt::format("prefs: could not save {}: cannot create folder {}: {}", file, dir, ec.message()));
        return false;
    }

    // The temporary file sits beside the target so the rename stays within one file system.
    std::vector<char> tmpName(file.begin(), file.end());
    const char suffix[] = ".tmp-XXXXXX";
    tmpName.insert(tmpName.end(), suffix, suffix + sizeof suffix);  // includes the terminating zero
    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) {
        int err = errno;
        Log::Error(fmt::format("prefs: could not save {}: cannot create a temporary file in {}: {}", file,
                               dir, ErrnoText(err)));
        return false;
    }
    std::string tmp(tmpName.data());

    auto fail = [&](const char* step, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        Log::Error(fmt::format("prefs: could not save {}: {} failed: {}", file, step, ErrnoText(err)));
        return false;
    };

    int err = 0;
    if (!WriteAll(fd, Serialize(s.values), err)) return fail("write", err);
    if (::fsync(fd) != 0) return fail("fsync", errno);
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename", errno);
    // Without this the rename itself may not survive a power loss.
    if (!SyncFolder(dir, err)) {
        Log::Error(
            fmt::format("prefs: saved {} but could not sync folder {}: {}", file, dir, ErrnoText(err)));
        return false;
    }
    if (AfterSave()) AfterSave()();
    return true;
}

std::string Prefs::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore relative values.
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "cubitaire" / "prefs.json").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "cubitaire" / "prefs.json").string();
    return "prefs.json";
}

std::string Prefs::FilePath() {
    return S().file;
}

}  // namespace cubi
