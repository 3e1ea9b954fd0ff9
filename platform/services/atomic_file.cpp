// Atomic whole-file writes and moving unusable files aside.
#include "platform/services/atomic_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/services/log.h"

namespace cubi {
namespace {

// Replaces files whole, at once through WriteFileAtomically or later through BackgroundFileWriter,
// and renames unusable ones. Background requests wait in one Worker's map, keyed by path; its
// thread takes them out one at a time and Carry turns each into a write or a deletion. The
// worker's mutex guards the map and its flags but is released during the thread's disk work. A
// forked child lacks that thread, so once the parent has started it, the child's requests run in
// the caller.
std::string ErrorText(int err) {
    return std::strerror(err);
}

std::string FolderOf(const std::string& file) {
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// write may accept fewer bytes than offered, so the loop resumes at done: if 4 of 10 bytes are
// taken, the next call offers the 6 from offset 4. err is set only on failure.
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

}  // namespace

bool WriteFileAtomically(const std::string& file, const std::string& text, std::string& error) {
    const std::string dir = FolderOf(file);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return error = fmt::format("cannot create folder {}: {}", dir, ec.message()), false;
    struct stat st {};
    // A missing target passes, since stat then fails; a folder or device at the path is refused.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return error = "it is not a regular file", false;

    // Beside the target, so the rename stays within one file system.
    std::vector<char> name(file.begin(), file.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    // mkstemp overwrites the six X's in this buffer, so tmp can be copied from it only afterwards.
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return error = fmt::format("cannot create a temporary file in {}: {}", dir, ErrorText(errno)), false;
    const std::string tmp(name.data());
    // err arrives by value, so errno is read before close and unlink can change it.
    auto fail = [&](const char* step, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        error = fmt::format("{} failed: {}", step, ErrorText(err));
        return false;
    };
    int err = 0;
    if (!WriteAll(fd, text, err)) return fail("write", err);
    if (::fsync(fd) != 0) return fail("fsync", errno);
    const int closed = ::close(fd);
    // Reset before fail can run again, or fail would close the same descriptor number twice.
    fd = -1;
    if (closed != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename", errno);
    // Without this the rename itself may not survive a power loss.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dirFd >= 0;
    err = errno;
    if (synced) {
        synced = ::fsync(dirFd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
        err = errno;
        ::close(dirFd);
    }
    if (!synced)
        return error = fmt::format("saved, but could not sync folder {}: {}", dir, ErrorText(err)), false;
    return true;
}

namespace {

struct Request {
    std::optional<std::string> text;  // none: delete the file
    std::string tag;
};

// A deletion that fails is dropped silently; only a failed write is logged.
void Carry(const std::string& file, const Request& r) {
    if (!r.text) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return;
    }
    std::string error;
    if (!WriteFileAtomically(file, *r.text, error))
        Log::Error(fmt::format("{}: could not save {}: {}", r.tag, file, error));
}

class Worker {
  public:
    ~Worker() {
        if (owner_ != 0 && owner_ != ::getpid()) {
            thread_.detach();  // the parent's thread; it does not run here
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        stop_ = true;
        wake_.notify_all();
        // Run needs the mutex to wake and finish, so joining while holding it would deadlock.
        lock.unlock();
        if (thread_.joinable()) thread_.join();
        // Run returns only with pending_ empty, so entries are left here only if no thread was
        // started.
        for (const auto& [file, r] : pending_) Carry(file, r);
    }

    void Submit(const std::string& file, Request r) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        Carry(file, r);  // no threads in this build
#else
        // A forked child has this object but not its thread: it writes for itself.
        if (owner_ != 0 && owner_ != ::getpid()) return Carry(file, r);
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces only a request still waiting; one that Run has already taken finishes first.
        // Waiting files are served in path order, not in the order of asking.
        pending_[file] = std::move(r);
        if (!thread_.joinable()) {
            owner_ = ::getpid();
            // The new thread blocks on mutex_ until Submit releases it, and its wait checks
            // pending_ before sleeping, so the first request is not missed.
            thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
#endif
    }

    void Flush() {
        if (owner_ != 0 && owner_ != ::getpid()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        // pending_ alone is not enough: Run erases a request before carrying it out, and busy_
        // covers that gap.
        idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !pending_.empty() || stop_; });
            if (pending_.empty()) return;
            auto first = pending_.begin();
            // The key is copied and the request moved out first, because erase destroys the map
            // entry.
            const std::string file = first->first;
            const Request r = std::move(first->second);
            pending_.erase(first);
            busy_ = true;
            lock.unlock();
            Carry(file, r);
            lock.lock();
            busy_ = false;
            if (pending_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, Request> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
    pid_t owner_ = 0;  // the process whose thread this is
};

// Lives until the process ends; what is still waiting then is written by its destructor.
Worker& TheWorker() {
    static Worker w;
    return w;
}

}  // namespace

void BackgroundFileWriter::Write(const std::string& file, std::string text, const std::string& tag) {
    TheWorker().Submit(file, {std::move(text), tag});
}

void BackgroundFileWriter::Remove(const std::string& file) {
    TheWorker().Submit(file, {std::nullopt, std::string()});
}

void BackgroundFileWriter::Flush() {
    TheWorker().Flush();
}

std::string MoveFileAside(const std::string& file, std::string& error) {
    const std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    // Two moves of one file within a second share a base: if "x.corrupt-1000" exists,
    // "x.corrupt-1000-1" is tried next. The check matters because rename replaces an existing file
    // without complaint.
    for (int i = 1; std::filesystem::exists(target, ec) && i < 100; ++i)
        target = base + "-" + std::to_string(i);
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = ErrorText(errno);
        return std::string();
    }
    return target;
}

}  // namespace cubi
