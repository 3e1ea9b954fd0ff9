// Input state for one frame: pointer buttons and position, touches, keys, virtual axes.
// A backend (window or scenario runner) writes events between frames with the Feed* calls; game code
// reads the state during the frame. BeginFrame turns the fed events into this frame's state.
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace cubi {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    None,
    Escape,  // also the phone's back key
    PageUp,
    PageDown,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    H,
    R,
    M,  // mute
    F11,
    Z,
    Y,
    P,
    Backspace,
    Ctrl,   // either control key
    Shift,  // either shift key
    // Keyboard play: focus, undo, zoom, turn and tilt
    Tab,
    U,
    Plus,   // also the keypad's +, and = where + needs shift
    Minus,  // also the keypad's -
    Q,
    E,
    W,
    S,
    Count
};

class Input {
  public:
    // Reading (game side)
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();  // screen pixels, bottom-left origin
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Whether any key went down this frame (modifiers alone included).
    static bool anyKeyDown();
    // "Mouse X", "Mouse Y" (pointer movement this frame, scaled like a mouse axis), "Mouse ScrollWheel".
    static float GetAxis(const std::string& name);
    static bool multiTouchEnabled;
    static bool touchSupported;  // touches are reported only when the device has them
    static bool cursorLocked;

    // Feeding (backend side), between frames
    static void FeedPointerPosition(Vector2 screen);
    static void FeedPointerButton(int button, bool down);
    static void FeedScroll(float delta);
    static void FeedKey(Key key, bool down);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Publishes what was fed since the last call as the state of the frame about to run.
    static void BeginFrame();
    // Hides this frame's presses, releases, key changes, scroll and touches from the game, for
    // something drawn over it (an ad card) that took them. Held buttons stay held.
    static void ConsumeFrame();
    static void Reset();
    static Key KeyFromName(const std::string& name);  // "Escape", "PageUp", "Ctrl", ...; None when unknown
};

}  // namespace cubi
