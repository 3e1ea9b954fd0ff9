// Message tables of behaviours.
#include "platform/core/behaviour.h"

namespace cubi {

// Registers callbacks by method name and argument kind, each wrapped to one call signature;
// Receive runs the first entry matching both, so an earlier duplicate hides later ones.
void Behaviour::OnMessage(std::string method, std::function<void()> fn) {
    handlers_.push_back({std::move(method), 0, [fn = std::move(fn)](const MessageArg&) { fn(); }});
}

void Behaviour::OnMessageInt(std::string method, std::function<void(int)> fn) {
    // The tag 1 must stay int's index in MessageArg, or std::get would throw.
    handlers_.push_back(
        {std::move(method), 1, [fn = std::move(fn)](const MessageArg& a) { fn(std::get<int>(a)); }});
}

void Behaviour::OnMessageText(std::string method, std::function<void(const std::string&)> fn) {
    handlers_.push_back(
        {std::move(method), 2, [fn = std::move(fn)](const MessageArg& a) { fn(std::get<std::string>(a)); }});
}

// Compares names only: for a text-only method this is true, yet Receive returns false when given
// an int.
bool Behaviour::Handles(const std::string& method) const {
    for (const auto& h : handlers_)
        if (h.method == method) return true;
    return false;
}

bool Behaviour::Receive(const std::string& method, const MessageArg& arg) {
    for (const auto& h : handlers_) {
        if (h.method == method && h.argType == arg.index()) {
            h.call(arg);
            return true;
        }
    }
    return false;
}

}  // namespace cubi
