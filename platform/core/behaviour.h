// Behaviours: game code attached to objects. The frame loop calls Awake at creation, Start before the
// first frame the behaviour runs, then Update, LateUpdate and OnGUI each frame while it is enabled and its
// object is active. Messages arrive by name through the table each behaviour fills in its constructor.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/component.h"

namespace cubi {

using MessageArg = std::variant<std::monostate, int, std::string>;

class Behaviour : public Component {
  public:
    ~Behaviour() override = default;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}

    bool enabled = true;
    bool started() const { return started_; }

    // Delivers a message if this behaviour handles the name with the argument's type; false otherwise.
    bool Receive(const std::string& method, const MessageArg& arg);
    bool Handles(const std::string& method) const;

  protected:
    void OnMessage(std::string method, std::function<void()> fn);
    void OnMessageInt(std::string method, std::function<void(int)> fn);
    void OnMessageText(std::string method, std::function<void(const std::string&)> fn);

  private:
    friend class World;
    struct Handler {
        std::string method;
        std::size_t argType;  // index in MessageArg
        std::function<void(const MessageArg&)> call;
    };
    std::vector<Handler> handlers_;
    bool started_ = false;
    bool awoken_ = false;
    long long frameAdded_ = 0;
    std::size_t worldIndex_ = 0;
};

}  // namespace cubi
