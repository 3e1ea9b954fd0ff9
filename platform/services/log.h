// The engine's log: info and error lines for players' bug reports and for scenario runs, debug lines
// only when asked for. Lines are written as "[info] text" / "[error] text".
#pragma once

#include <functional>
#include <string>

namespace cubi::Log {

void Info(const std::string& text);
void Error(const std::string& text);
void Debug(const std::string& text);
void SetDebugEnabled(bool on);
// Tools that run many boards turn the console echo off; sinks still see every line.
void SetConsoleEnabled(bool on);
// Tests capture lines here; the sink sees "info", "error" or "debug" and the text. Returns the previous sink.
using Sink = std::function<void(const char* level, const std::string& text)>;
Sink SetSink(Sink sink);

}  // namespace cubi::Log
