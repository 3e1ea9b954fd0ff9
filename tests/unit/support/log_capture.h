// Log lines captured while a test runs, as "level: text", with the questions tests ask of them. Shared
// by the unit test folders (headers only: a folder with no .cpp builds no test binary of its own).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/services/log.h"

namespace cubi::test {

class LogCapture {
  public:
    LogCapture() {
        old_ = Log::SetSink([this](const char* level, const std::string& text) {
            lines.push_back(std::string(level) + ": " + text);
        });
    }
    ~LogCapture() { Log::SetSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(const std::string& line) const { return Count(line) > 0; }
    bool HasContaining(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    int CountErrorsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind("error: ", 0) == 0 && l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> Errors() const { return WithLevel("error: "); }
    std::vector<std::string> Infos() const { return WithLevel("info: "); }

    std::vector<std::string> lines;

  private:
    std::vector<std::string> WithLevel(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    Log::Sink old_;
};

}  // namespace cubi::test
