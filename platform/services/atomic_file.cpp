// Atomic whole-file writes and moving unusable files aside.
#include "platform/services/atomic_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace cubi {
namespace {

std::string ErrorText(int err) {
    return std::strerror(err);
}

std::string FolderOf(const std::string& file) {
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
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

}  // namespace

bool WriteFileAtomically(const std::string& file, const std::string& text, std::string& error) {
    const std::string dir = FolderOf(file);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return error = fmt::format("cannot create folder {}: {}", dir, ec.message()), false;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return error = "it is not a regular file", false;

    // Beside the target, so the rename stays within one file system.
    std::vector<char> name(file.begin(), file.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return error = fmt::format("cannot create a temporary file in {}: {}", dir, ErrorText(errno)), false;
    const std::string tmp(name.data());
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
    fd = -1;
    if (closed != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("rename", errno);
    // Without this the rename itself may not survive a power loss.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
        err = errno;
        ::close(dirFd);
        if (!synced)
            return error = fmt::format("saved, but could not sync folder {}: {}", dir, ErrorText(err)), false;
    }
    return true;
}

std::string MoveFileAside(const std::string& file, std::string& error) {
    const std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(target, ec) && i < 100; ++i)
        target = base + "-" + std::to_string(i);
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = ErrorText(errno);
        return std::string();
    }
    return target;
}

}  // namespace cubi
