// Helpers shared by the service tests: captured log lines, a scratch folder, environment overrides.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/support/log_capture.h"

namespace cubi::test {

// A fresh folder under the build tree, removed again at the end.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name) {
        // The process id keeps test processes running at once apart; two objects with the same
        // name in one process share a folder, and the second empties it.
        path_ = std::filesystem::path(CUBI_BINARY_DIR) / "test-scratch" /
                (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overloads don't throw; an exception leaving a destructor would end the
        // test program.
        std::error_code ec;
        // A test may have taken away rights on the folder; without them its entries could not be
        // listed or deleted.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& leaf) const { return path_ / leaf; }
    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());  // the folder's own order is arbitrary
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that can't be opened yields an empty string, just as an empty file does.
    ss << in.rdbuf();
    return ss.str();
}

// Sets (or, with nullopt, removes) environment variables and puts them back afterwards.
class EnvOverride {
  public:
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        // Copied before Apply runs, since changing the environment can invalidate getenv's
        // pointer. Nullopt records a variable that was unset, as distinct from empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }
    ~EnvOverride() {
        // Newest first, so the oldest saved value wins. With A unset, setting it to 1 and then 2
        // saves nullopt and 1; undoing restores 1, then removes A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
    }

  private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace cubi::test
