// The preferences store: an in-memory map that is loaded from one JSON file and saved to it by a
// background writer thread.
#include "platform/services/prefs.h"

#include <dirent.h>
#include <fmt/core.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "platform/services/atomic_file.h"
#include "platform/services/file_read.h"
#include "platform/services/log.h"

namespace cubi {
namespace {

// Floats are written as 32-bit floats, so the file shows the shortest text for each ("0.1", not
// "0.100000001490116").
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
// Files are parsed with wide numbers, so one value out of float range is that key's problem only.
using WideJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

constexpr std::size_t kMaxFileBytes = kMiB;

struct Store {
    Values values;
    std::string file;    // the path as given; empty: memory only
    std::string target;  // where the file really is (symlinks followed)
};

Store& S() {
    static Store s;
    return s;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

int ClampToInt(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // truncates towards zero
}

// Builds the flat key -> value map straight from the parser's events, without exceptions, so loading
// works in builds without them. Nested arrays and objects are skipped with a note per key.
struct LoadSax : nlohmann::json_sax<WideJson> {
    Values values;
    std::vector<std::string> keyProblems;
    std::string error;  // set when the text as a whole is not a prefs file
    int depth = 0;
    std::string current;  // the key whose value comes next

    bool TopLevelScalar() {
        error = "the top level is not an object";
        return false;
    }
    bool Put(Value v) {
        if (depth == 0) return TopLevelScalar();
        if (depth == 1) values[current] = std::move(v);
        return true;
    }
    bool null() override {
        if (depth == 0) return TopLevelScalar();
        if (depth == 1) values.erase(current);  // a non-finite float was saved; it reads as missing
        return true;
    }
    bool boolean(bool b) override { return Put(b ? 1 : 0); }
    bool number_integer(number_integer_t v) override { return Put(ClampToInt(static_cast<long double>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        return Put(ClampToInt(static_cast<long double>(v)));
    }
    bool number_float(number_float_t, const string_t& text) override {
        if (depth != 1) return depth == 0 ? TopLevelScalar() : true;
        // Read from the text, not the wide value, so a saved float comes back bit for bit.
        errno = 0;
        const float f = std::strtof(text.c_str(), nullptr);
        if (!std::isfinite(f)) {
            keyProblems.push_back(fmt::format("key \"{}\" holds {}, out of range; dropped", current, text));
            values.erase(current);
            return true;
        }
        values[current] = f;
        return true;
    }
    bool string(string_t& s) override { return Put(s); }
    bool binary(binary_t&) override { return depth == 0 ? TopLevelScalar() : true; }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (depth == 0) return TopLevelScalar();
        return Open();
    }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (depth == 1) current = k;
        return true;
    }
    bool Open() {
        if (depth == 1) {
            keyProblems.push_back(fmt::format("key \"{}\" holds an array or object; ignored", current));
            values.erase(current);
        }
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says what and where.
        error = ex.what();
        std::size_t tagEnd = error.rfind("] ", error.find("parse error"));
        if (error.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos)
            error.erase(0, tagEnd + 2);
        if (error.empty()) error = "parse error";
        return false;
    }
};

// Parses prefs text; false with the reason when the text as a whole is unusable.
bool ParseText(const std::string& text, const std::string& source, Values& values, std::string& error) {
    LoadSax sax;
    const bool ok = WideJson::sax_parse(text, &sax) && sax.error.empty();
    if (!ok) {
        error = sax.error.empty() ? std::string("parse error") : sax.error;
        return false;
    }
    for (const std::string& problem : sax.keyProblems)
        Log::Error(fmt::format("prefs: {}: {}", source, problem));
    values = std::move(sax.values);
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

void Reject(const std::string& shown, const std::string& file, const std::string& what) {
    std::string moved = MoveAside(file);
    if (moved.empty())
        Log::Error(fmt::format("prefs: {} {}; starting from defaults", shown, what));
    else
        Log::Error(
            fmt::format("prefs: {} {}; moved it to {} and starting from defaults", shown, what, moved));
}

void Load(const std::string& shown, const std::string& file, Values& values) {
    std::string text;
    FileReadResult r = ReadRegularFile(file, kMaxFileBytes, text);
    switch (r.status) {
        case FileReadStatus::kOk:
            break;
        case FileReadStatus::kMissing:
            return;  // first run
        case FileReadStatus::kTooLarge:
            Reject(shown, file, "is larger than 1 MiB, too large to be a prefs file");
            return;
        case FileReadStatus::kNotRegular:  // checked by Open(); the path changed under us
        case FileReadStatus::kFailed:
            Reject(shown, file, "could not be read (" + ErrnoText(r.sysError) + ")");
            return;
    }
    std::string error;
    if (!ParseText(text, shown, values, error)) Reject(shown, file, "is corrupt (" + error + ")");
}

// The file a path finally names after following symlinks; it may not exist yet (a dangling link is
// written through, creating its target).
std::string FollowLinks(const std::string& path) {
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        std::filesystem::path link = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.lexically_normal().string();
}

std::string FolderOf(const std::string& file) {
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Leftovers of saves that were interrupted between creating the temporary file and renaming it.
void RemoveStaleTemporaries(const std::string& file) {
    const std::string dir = FolderOf(file);
    const std::string prefix = std::filesystem::path(file).filename().string() + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = (std::filesystem::path(dir) / name).string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(d);
}

std::string Serialize(const Values& values) {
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

struct Snapshot {
    std::string shown;   // the path as the player gave it, for messages
    std::string target;  // the file written
    Values values;
};

// One durable write of a snapshot; logs one error line on failure and leaves the old file as it was.
bool WriteSnapshot(const Snapshot& snap) {
    std::string why;
    if (WriteFileAtomically(snap.target, Serialize(snap.values), why)) return true;
    Log::Error(fmt::format("prefs: could not save {}: {}", snap.shown, why));
    return false;
}

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<void()>& AfterSaveHook() {
    static std::function<void()> hook;
    return hook;
}

// The one background writer. Its thread starts with the first save and lives until the process ends;
// the destructor (at exit) writes what is still queued.
class Writer {
  public:
    ~Writer() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_) {
            if (pending_) WriteNow(lock);
            return;
        }
        stop_ = true;
        wake_.notify_all();
        lock.unlock();
        thread_->join();
        delete thread_;
    }

    void Submit(Snapshot snap) {
        std::unique_lock<std::mutex> lock(mutex_);
        pending_ = std::move(snap);  // an older snapshot still waiting is superseded
        ++stats_.requested;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        WriteNow(lock);  // no threads in this build
#else
        if (!thread_) Start();
        wake_.notify_one();
#endif
    }

    bool Flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !writing_; });
        return lastOk_;
    }

    bool Busy() {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.has_value() || writing_;
    }

    Prefs::SaveStats Stats() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stats_;
    }

  private:
    void Start() {
        static std::once_flag forkHandler;
        // A forked child has this memory but not the thread, and mutex and condition variables in
        // whatever state the parent's threads left them: it starts over with a writer of its own.
        std::call_once(forkHandler,
                       [] { ::pthread_atfork(nullptr, nullptr, [] { Current() = new Writer(); }); });
        thread_ = new std::thread([this] { Run(); });
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_.has_value() || stop_; });
            if (!pending_) return;  // stopping, and everything is written
            WriteNow(lock);
        }
    }

    // Writes the pending snapshot with the lock released, so Save() never waits on the disk.
    void WriteNow(std::unique_lock<std::mutex>& lock) {
        Snapshot snap = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        const bool ok = WriteSnapshot(snap);
        if (ok) {
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> hookLock(HookMutex());
                hook = AfterSaveHook();
            }
            if (hook) hook();
        }
        lock.lock();
        writing_ = false;
        lastOk_ = ok;
        ++(ok ? stats_.written : stats_.failed);
        if (!pending_) idle_.notify_all();
    }

  public:
    static Writer& Instance();
    static Writer*& Current();

  private:
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Snapshot> pending_;
    bool writing_ = false;
    bool stop_ = false;
    bool lastOk_ = true;
    Prefs::SaveStats stats_;
    std::thread* thread_ = nullptr;
};

Writer*& Writer::Current() {
    static Writer* w = new Writer();
    return w;
}

// Deletes the writer at exit, which writes what is still queued.
struct WriterOwner {
    ~WriterOwner() {
        delete Writer::Current();
        Writer::Current() = nullptr;
    }
};

Writer& Writer::Instance() {
    static WriterOwner owner;
    return *Current();
}

}  // namespace

void Prefs::Open(const std::string& file) {
    Writer::Instance().Flush();  // what was queued for the previous file goes there first
    Store& s = S();
    s.values.clear();
    s.file.clear();
    s.target.clear();
    const std::string target = FollowLinks(file);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error(
            fmt::format("prefs: {} is not a regular file; leaving it alone and keeping prefs in memory "
                        "only",
                        file));
        return;
    }
    s.file = file;
    s.target = target;
    RemoveStaleTemporaries(target);
    Load(file, target, s.values);
}

void Prefs::UseMemoryOnly() {
    Writer::Instance().Flush();
    Store& s = S();
    s.values.clear();
    s.file.clear();
    s.target.clear();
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

void Prefs::Save() {
    const Store& s = S();
    if (s.file.empty()) return;
    Writer::Instance().Submit({s.file, s.target, s.values});
}

void Prefs::SetAfterSave(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(HookMutex());
    AfterSaveHook() = std::move(hook);
}

bool Prefs::Flush() {
    return Writer::Instance().Flush();
}

bool Prefs::Saving() {
    return Writer::Instance().Busy();
}

Prefs::SaveStats Prefs::Stats() {
    return Writer::Instance().Stats();
}

bool Prefs::LoadText(const std::string& text, std::string& error) {
    Values values;
    if (!ParseText(text, "<text>", values, error)) return false;
    S().values = std::move(values);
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
