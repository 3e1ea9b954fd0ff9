// Log lines go through spdlog with a pattern that keeps the game's text exactly after the level prefix.
#include "platform/services/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace cubi::Log {
namespace {

struct State {
    // Lines may come from the prefs writer's thread as well as the main thread.
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    Sink sink;
    bool debug = false;
    bool console = true;
    State() {
        logger = spdlog::stdout_logger_st("cubitaire");
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::debug);
        logger->flush_on(spdlog::level::debug);
    }
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Info(const std::string& text) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) s.sink("info", text);
    if (s.console) s.logger->info(text);
}

void Error(const std::string& text) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) s.sink("error", text);
    if (s.console) s.logger->error(text);
}

void Debug(const std::string& text) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) s.sink("debug", text);
    if (s.debug && s.console) s.logger->debug(text);
}

void SetDebugEnabled(bool on) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().debug = on;
}

void SetConsoleEnabled(bool on) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().console = on;
}

Sink SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(S().mutex);
    Sink old = std::move(S().sink);
    S().sink = std::move(sink);
    return old;
}

}  // namespace cubi::Log
