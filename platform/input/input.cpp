// Input state machine. Presses and releases that arrive within one frame are all kept, so a tap fed
// between two frames is seen as down in one frame and up in the next, never lost.
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>

namespace cubi {

bool Input::multiTouchEnabled = true;
bool Input::touchSupported = false;
bool Input::cursorLocked = false;

namespace {

constexpr int kButtons = 3;
constexpr float kMouseAxisScale = 0.1f;  // pixels to axis units, like a desktop mouse axis

struct ButtonEvent {
    int button;
    bool down;
};

struct State {
    // Published frame state
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, static_cast<int>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
    Vector2 position, lastPosition;
    float scroll = 0;
    std::vector<Touch> touches;
    // Fed since the last frame
    std::deque<ButtonEvent> buttonEvents;
    std::deque<std::pair<Key, bool>> keyEvents;
    Vector2 fedPosition;
    float fedScroll = 0;
    struct FedTouch {
        int id;
        TouchPhase phase;
        Vector2 pos;
    };
    std::vector<FedTouch> fedTouches;
    std::vector<Touch> liveTouches;  // touches that are down, carried between frames
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().up[b];
}
Vector2 Input::mousePosition() {
    return S().position;
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

bool Input::GetKey(Key k) {
    return S().keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(Key k) {
    return S().keyDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(Key k) {
    return S().keyUp[static_cast<int>(k)];
}
bool Input::anyKeyDown() {
    const auto& down = S().keyDown;
    return std::find(down.begin(), down.end(), true) != down.end();
}

float Input::GetAxis(const std::string& name) {
    const State& s = S();
    if (name == "Mouse X") return (s.position.x - s.lastPosition.x) * kMouseAxisScale;
    if (name == "Mouse Y") return (s.position.y - s.lastPosition.y) * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return s.scroll;
    return 0.0f;
}

void Input::FeedPointerPosition(Vector2 p) {
    S().fedPosition = p;
}
void Input::FeedPointerButton(int button, bool down) {
    if (button >= 0 && button < kButtons) S().buttonEvents.push_back({button, down});
}
void Input::FeedScroll(float d) {
    S().fedScroll += d;
}
void Input::FeedKey(Key key, bool down) {
    if (key != Key::None && key != Key::Count) S().keyEvents.emplace_back(key, down);
}
void Input::FeedTouch(int id, TouchPhase phase, Vector2 pos) {
    S().fedTouches.push_back({id, phase, pos});
}

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.lastPosition = s.position;
    s.position = s.fedPosition;
    s.scroll = s.fedScroll;
    s.fedScroll = 0;

    // One transition per button per frame: a press and its release fed together play out over two frames.
    std::array<bool, kButtons> changed{};
    while (!s.buttonEvents.empty()) {
        ButtonEvent e = s.buttonEvents.front();
        if (changed[e.button]) break;
        s.buttonEvents.pop_front();
        if (e.down == s.held[e.button]) continue;
        changed[e.button] = true;
        s.held[e.button] = e.down;
        (e.down ? s.down : s.up)[e.button] = true;
    }
    std::array<bool, static_cast<int>(Key::Count)> keyChanged{};
    while (!s.keyEvents.empty()) {
        auto [k, d] = s.keyEvents.front();
        int i = static_cast<int>(k);
        if (keyChanged[i]) break;
        s.keyEvents.pop_front();
        if (d == s.keyHeld[i]) continue;
        keyChanged[i] = true;
        s.keyHeld[i] = d;
        (d ? s.keyDown : s.keyUp)[i] = true;
    }

    // Touches: ended ones disappear after the frame that reported them.
    std::vector<Touch> next;
    for (Touch t : s.liveTouches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        next.push_back(t);
    }
    std::vector<State::FedTouch> deferred;
    for (const auto& f : s.fedTouches) {
        Touch* t = nullptr;
        for (auto& n : next)
            if (n.fingerId == f.id) t = &n;
        if (!t) {
            if (f.phase != TouchPhase::Began) continue;
            next.push_back(Touch{f.id, f.pos, {0, 0}, TouchPhase::Began});
            continue;
        }
        if (t->phase == TouchPhase::Began &&
            (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled)) {
            // A touch must be seen as began for one frame before it ends.
            deferred.push_back(f);
            continue;
        }
        t->deltaPosition = t->deltaPosition + (f.pos - t->position);
        t->position = f.pos;
        if (t->phase != TouchPhase::Began) t->phase = f.phase;
    }
    s.fedTouches = deferred;
    s.liveTouches = next;
    s.touches = next;
    if (!multiTouchEnabled && s.touches.size() > 1) s.touches.resize(1);
}

void Input::ConsumeFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = 0;
    s.touches.clear();
    // A touch that began now belongs to the overlay for its whole life: its moves and its end are
    // dropped too, since a touch the game never saw begin is ignored.
    s.liveTouches.erase(std::remove_if(s.liveTouches.begin(), s.liveTouches.end(),
                                       [](const Touch& t) { return t.phase == TouchPhase::Began; }),
                        s.liveTouches.end());
}

void Input::Reset() {
    S() = State{};
    multiTouchEnabled = true;
    cursorLocked = false;
}

Key Input::KeyFromName(const std::string& n) {
    static const std::pair<const char*, Key> names[] = {
        {"Escape", Key::Escape}, {"Back", Key::Escape},
        {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
        {"Space", Key::Space},   {"Enter", Key::Enter},
        {"Left", Key::Left},     {"Right", Key::Right},
        {"Up", Key::Up},         {"Down", Key::Down},
        {"H", Key::H},           {"R", Key::R},
        {"M", Key::M},           {"F11", Key::F11},
        {"Z", Key::Z},           {"Y", Key::Y},
        {"P", Key::P},           {"Backspace", Key::Backspace},
        {"Ctrl", Key::Ctrl},     {"Shift", Key::Shift}};
    // Names are matched without regard to case, so scripts may write "ctrl+z" as well as "Ctrl+Z".
    auto same = [&n](const char* name) {
        std::size_t i = 0;
        for (; name[i] && i < n.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) !=
                std::tolower(static_cast<unsigned char>(n[i])))
                return false;
        return !name[i] && i == n.size();
    };
    for (const auto& [name, key] : names)
        if (same(name)) return key;
    // The keys of keyboard-only play.
    static const std::pair<const char*, Key> playKeys[] = {
        {"Tab", Key::Tab}, {"U", Key::U}, {"Plus", Key::Plus}, {"Minus", Key::Minus},
        {"Q", Key::Q},     {"E", Key::E}, {"W", Key::W},       {"S", Key::S}};
    for (const auto& [name, key] : playKeys)
        if (same(name)) return key;
    return Key::None;
}

}  // namespace cubi
