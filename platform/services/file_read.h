// Reading whole files that come from outside the game (the prefs file, layout files, scripts) without
// trusting what sits at the path: only regular files are read, and only up to a size cap, so a device
// such as /dev/zero cannot exhaust memory and a FIFO cannot block the game.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cubi {

// How a read went; on anything but kOk, error says why (with the path), and sysError holds errno where
// the system gave one.
enum class FileReadStatus { kOk, kMissing, kNotRegular, kTooLarge, kFailed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::kFailed;
    std::string error;
    int sysError = 0;
    bool ok() const { return status == FileReadStatus::kOk; }
};

// Replaces out with the whole file at path (symlinks followed). Refuses anything that is not a regular
// file, and files over maxBytes.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out);

// Text saved by some editors starts with a UTF-8 byte-order mark; it is not part of the content.
std::string_view SkipUtf8Bom(std::string_view text);

constexpr std::size_t kMiB = 1024 * 1024;

}  // namespace cubi
