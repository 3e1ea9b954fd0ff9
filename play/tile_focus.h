// Keyboard play on the board: a focus ring over one tile that the arrow keys move to the nearest tile in
// that direction on screen (free tiles first) and Tab (Shift+Tab) steps through the free tiles in
// reading order; Enter or Space taps it. The other play keys stand for the HUD's buttons: H hint,
// R reshuffle, U undo, + and - zoom, Q and E turn, W and S tilt (Escape, back, is the controller's).
// The ring shows from the first focus key until the pointer is pressed.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "platform/ui/focus_frame.h"

namespace cubi::play {

class TileFocus : public Behaviour {
  public:
    // Cell of the focused tile, -1 while the ring is hidden; for scripts and drivers.
    static int FocusX, FocusY, FocusZ;
    static void RegisterStatics();

    ObjectRef board;   // "Scripts"
    ObjectRef play;    // the object of the play controller
    ObjectRef camera;  // the camera the board is seen through

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Degrees a second that a held turn or tilt key moves the view.
    static constexpr float kTurnDegreesPerSecond = 90.0f;

  private:
    struct Seen {
        int x, y, z;
        Vector2 at;  // screen point of the tile's centre
        bool free;
        ObjectRef tile;
    };
    std::vector<Seen> Look() const;
    int IndexOfFocus(const std::vector<Seen>& seen) const;
    void FocusOn(const Seen& s);
    void Hide();
    void ActionKeys(bool playing);
    bool CanTap() const;
    Rect ScreenBounds(Object& tile) const;

    FocusFrame frame_;
    bool active_ = false;
    int x_ = -1, y_ = -1, z_ = -1;
    Vector2 lastAt_{0, 0};
};

}  // namespace cubi::play
