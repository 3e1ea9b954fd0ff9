// Whole-file reads of regular files under a size cap.
#include "platform/services/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cubi {
namespace {

FileReadResult Fail(FileReadStatus status, std::string error, int sysError = 0) {
    FileReadResult r;
    r.status = status;
    r.error = std::move(error);
    r.sysError = sysError;
    return r;
}

FileReadResult NotRegular(const std::string& path) {
    return Fail(FileReadStatus::kNotRegular, path + " is not a regular file");
}

FileReadResult TooLarge(const std::string& path, std::size_t maxBytes) {
    return Fail(FileReadStatus::kTooLarge,
                path + " is larger than " + std::to_string(maxBytes) + " bytes; refusing to read it");
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    // Checked before opening, since opening a device or a FIFO can itself have effects or block.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) return Fail(FileReadStatus::kMissing, path + " does not exist", err);
        return Fail(FileReadStatus::kFailed, "cannot open " + path + ": " + std::strerror(err), err);
    }
    if (!S_ISREG(st.st_mode)) return NotRegular(path);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return TooLarge(path, maxBytes);

    // O_NONBLOCK: if the path was swapped for a FIFO since the check, the open must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return Fail(FileReadStatus::kMissing, path + " does not exist", err);
        return Fail(FileReadStatus::kFailed, "cannot open " + path + ": " + std::strerror(err), err);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular(path);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            return Fail(FileReadStatus::kFailed, "cannot read " + path + ": " + std::strerror(err), err);
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap holds for what is actually read.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return TooLarge(path, maxBytes);
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    FileReadResult ok;
    ok.status = FileReadStatus::kOk;
    return ok;
}

std::string_view SkipUtf8Bom(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace cubi
