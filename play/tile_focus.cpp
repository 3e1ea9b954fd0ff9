/*
 * Lets the keyboard play the board by keeping a focus on one cell and drawing a frame round its
 * tile. Update handles the action keys, lists the tiles in view afresh, then repairs the focus,
 * taps its tile or moves on to another. The focus is stored as cell coordinates, so LateUpdate
 * looks the tile up again before it draws. The static copies of the coordinates are -1 while no
 * focus is shown. A pointer press or any state other than running play drops the focus.
 */
#include "play/tile_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/board_probe.h"
#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/time.h"
#include "platform/ui/focus_navigation.h"
#include "play/free_look_cam.h"
#include "play/play_script.h"

namespace cubi::play {

int TileFocus::FocusX = -1;
int TileFocus::FocusY = -1;
int TileFocus::FocusZ = -1;

namespace {

constexpr Color kBlockedColor{0.62f, 0.70f, 0.82f, 1.0f};  // a blocked tile can be tapped, but only shakes

// Only a touch that began this frame counts, so a finger already resting on the screen does not
// keep hiding the ring.
bool PointerWentDown() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

Camera* CameraOf(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->camera.get() : nullptr;
}

}  // namespace

void TileFocus::RegisterStatics() {
    Statics::Register("TileFocus.FocusX", &FocusX);
    Statics::Register("TileFocus.FocusY", &FocusY);
    Statics::Register("TileFocus.FocusZ", &FocusZ);
}

void TileFocus::Awake() {
    frame_.Create(World::Current(), "TileFocusFrame");
    FocusX = FocusY = FocusZ = -1;
}

// The statics outlive this component, so they are cleared here or readers would still see a focus.
void TileFocus::OnDestroy() {
    FocusX = FocusY = FocusZ = -1;
}

// Lists the active tiles whose centres are on screen, each with its screen point and whether it is
// free. Indexes into the result hold only for that call, since tiles and view change between
// frames.
std::vector<TileFocus::Seen> TileFocus::Look() const {
    std::vector<Seen> out;
    Object* boardObject = board.get();
    MakeCube* mc = boardObject ? boardObject->Get<MakeCube>() : nullptr;
    Camera* cam = CameraOf(camera);
    if (!mc || !cam) return out;
    const std::vector<ProbeTile> tiles = ProbeTilesOf(*mc);
    // The flags run parallel to tiles, so free[i] belongs to tiles[i] even when earlier tiles are
    // skipped below.
    const std::vector<bool> free = ProbeFreeTiles(tiles);
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const ProbeTile& t = tiles[i];
        Object* tile = mc->Tile(mc->childCubeObjIdx[static_cast<std::size_t>(BoardCell(t.x, t.y, t.z))]);
        if (!tile || !tile->activeInHierarchy()) continue;
        const Vector3 s = cam->WorldToScreenPoint(tile->position());
        // Points at or behind the camera plane have no usable screen place. The right and top
        // edges are exclusive: at width 800, x = 799.5 stays and x = 800 goes.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= w || s.y >= h) continue;
        out.push_back({t.x, t.y, t.z, {s.x, s.y}, free[i], tile->ref()});
    }
    return out;
}

int TileFocus::IndexOfFocus(const std::vector<Seen>& seen) const {
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i].x == x_ && seen[i].y == y_ && seen[i].z == z_) return static_cast<int>(i);
    return -1;
}

void TileFocus::FocusOn(const Seen& s) {
    x_ = s.x;
    y_ = s.y;
    z_ = s.z;
    lastAt_ = s.at;
    active_ = true;
    FocusX = x_;
    FocusY = y_;
    FocusZ = z_;
}

// The cell and lastAt_ keep their old values, but Update reads them only while active_ is set, so
// the next ring starts from the middle of the screen.
void TileFocus::Hide() {
    active_ = false;
    FocusX = FocusY = FocusZ = -1;
}

// Stricter than the playing test in Update: the board's own busy and replacement times must have
// run out too. The ring may therefore move while a tap is still refused.
bool TileFocus::CanTap() const {
    Object* p = play.get();
    auto* ps = p ? p->Get<PlayScript>() : nullptr;
    return ps && ps->StartRunFlag && ps->GameOverType == 0 && ps->BusyTime <= 0 && MakeCube::BusyTime <= 0 &&
           MakeCube::RepTime <= 0;
}

void TileFocus::ActionKeys(bool playing) {
    Object* p = play.get();
    if (!p || !playing) return;
    // The HUD's buttons by the same messages, so each refuses by its own rule.
    if (Input::GetKeyDown(Key::H)) SendMessage(p, "OnButtonHint");
    if (Input::GetKeyDown(Key::R)) SendMessage(p, "OnButtoReshuffle");
    if (Input::GetKeyDown(Key::U)) SendMessage(p, "OnButtonUndo");
    if (Input::GetKeyDown(Key::Plus)) SendMessage(p, "OnButtonZoomIn");
    if (Input::GetKeyDown(Key::Minus)) SendMessage(p, "OnButtonZoomOut");
    // Held keys turn like a steady drag. The rig reads these next frame, after the play input has
    // cleared them for a pointer that is not dragging.
    const float turn = static_cast<float>(Input::GetKey(Key::E)) - static_cast<float>(Input::GetKey(Key::Q));
    // Opposite keys held together cancel to 0.
    const float tilt = static_cast<float>(Input::GetKey(Key::W)) - static_cast<float>(Input::GetKey(Key::S));
    // Fallback for a missing rig or a turn speed that is not positive, which also keeps the
    // division below from dividing by zero.
    float degreesPerUnit = 1.5f;
    if (Object* rig = Find("Cameras/FreeLookCameraRig"))
        if (auto* look = rig->Get<FreeLookCam>(); look && look->m_TurnSpeed > 0)
            degreesPerUnit = look->m_TurnSpeed;
    // Converts this frame's angle to input units. At 90 degrees a second, a 0.02 s frame and 1.5
    // degrees per unit, 1.8 degrees become 1.2 units.
    const float step = kTurnDegreesPerSecond * Time::deltaTime / degreesPerUnit;
    // Written only when a key is held, so idle keys do not overwrite a pointer drag with zero.
    if (turn != 0) FreeLookCam::RotXVal = turn * step;
    if (tilt != 0) FreeLookCam::RotYVal = tilt * step;
}

void TileFocus::Update() {
    Object* p = play.get();
    auto* ps = p ? p->Get<PlayScript>() : nullptr;
    // Paused, the tiles are hidden and keys only resume; the key that resumed, and any in the
    // controller's hold-off after it, do nothing here either.
    const bool playing = ps && ps->StartRunFlag && ps->GameOverType == 0 && !ps->Paused;
    if (!playing || PointerWentDown()) {
        Hide();
        return;
    }
    // The ring stays up while play is busy, but all keys of the frame are ignored, the action keys
    // included.
    if (ps->BusyTime > 0) return;
    ActionKeys(playing);
    Vector2 dir{0, 0};
    // Later tests overwrite earlier ones, so two arrows in one frame give one direction, never a
    // diagonal.
    if (Input::GetKeyDown(Key::Up)) dir = {0, 1};
    if (Input::GetKeyDown(Key::Down)) dir = {0, -1};
    if (Input::GetKeyDown(Key::Left)) dir = {-1, 0};
    if (Input::GetKeyDown(Key::Right)) dir = {1, 0};
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool press = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);
    const bool moving = dir.x != 0 || dir.y != 0 || tab;
    // With a ring up the work goes on even without a key, so a vanished tile is replaced at once.
    if (!moving && !press && !active_) return;

    const std::vector<Seen> seen = Look();
    if (seen.empty()) return;
    int current = active_ ? IndexOfFocus(seen) : -1;
    if (current < 0) {
        // The tile went (matched) or the ring is new: the free tile nearest to where the ring was, or,
        // for a new ring, nearest the middle of the screen. A new ring only shows; it does not act yet.
        const bool wasActive = active_;
        const Vector2 from = wasActive ? lastAt_ : Vector2{Screen::width * 0.5f, Screen::height * 0.5f};
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        // The first pass takes free tiles only; the second accepts blocked ones and runs only if
        // the first found none.
        for (int pass = 0; pass < 2 && best < 0; ++pass)
            for (std::size_t i = 0; i < seen.size(); ++i) {
                if (pass == 0 && !seen[i].free) continue;
                const float d = Vector2::Distance(seen[i].at, from);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(i);
                }
            }
        if (best < 0) return;
        FocusOn(seen[static_cast<std::size_t>(best)]);
        // A replacement for a vanished tile goes on, so a key pressed in this same frame acts on
        // the new tile.
        if (!wasActive) return;
        current = best;
    }
    const Seen& here = seen[static_cast<std::size_t>(current)];
    // Refreshed each time because the tile's screen point shifts as the view turns; a later
    // replacement search starts from here.
    lastAt_ = here.at;
    if (press) {
        if (CanTap())
            if (Object* b = board.get())
                if (Object* tile = here.tile.get()) SendMessage(b, "SeledObject", tile->name());
        // A press ends the frame even when the tap is refused, so it wins over a move key pressed
        // with it.
        return;
    }
    int next = -1;
    if (tab) {
        std::vector<Vector2> points;
        std::vector<int> index;  // into seen
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].free) {
                // points and index grow together, so a place in points leads back to seen. With
                // seen[1] blocked out of three, index is {0, 2} and place 1 means seen[2].
                points.push_back(seen[i].at);
                index.push_back(static_cast<int>(i));
            }
        // Rows are half a tile high, the same tile height for every press, so the order holds still
        // while the view does and one round meets every free tile once.
        std::vector<float> heights;
        for (int i : index)
            if (Object* t = seen[static_cast<std::size_t>(i)].tile.get())
                heights.push_back(ScreenBounds(*t).height);
        // Puts the median in the middle without a full sort. Heights 30, 50 and 40 give 40, so the
        // tolerance is 20 pixels; an odd close-up tile hardly shifts it.
        std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                         heights.end());
        const float rowTolerance =
            heights.empty() ? 4.0f : std::max(4.0f, heights[heights.size() / 2] * 0.5f);
        const std::vector<int> order = ReadingOrder(points, rowTolerance);
        const auto at = std::find(index.begin(), index.end(), current);
        // A focus on a blocked tile has no place in the order, so -1 is passed as the current
        // place.
        const int step = StepInOrder(order, at == index.end() ? -1 : static_cast<int>(at - index.begin()),
                                     Input::GetKey(Key::Shift));
        if (step >= 0) next = index[static_cast<std::size_t>(step)];
    } else if (dir.x != 0 || dir.y != 0) {
        std::vector<FocusPoint> points;
        // Blocked tiles are offered too, marked as not free, and the points keep the order of seen
        // so the result indexes it directly.
        for (const Seen& s : seen) points.push_back({s.at, s.free});
        next = NearestInDirection(points, here.at, dir, current);
    }
    if (next >= 0) FocusOn(seen[static_cast<std::size_t>(next)]);
}

Rect TileFocus::ScreenBounds(Object& tile) const {
    Camera* cam = CameraOf(camera);
    if (!cam) return {};
    const Vector3 c = tile.position();
    const Vector3 half = tile.lossyScale() * 0.5f;
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    // The three low bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z. Offsets
    // run along the world axes, so the tile's own rotation is not counted.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{c.x + (i & 1 ? half.x : -half.x), c.y + (i & 2 ? half.y : -half.y),
                             c.z + (i & 4 ? half.z : -half.z)};
        const Vector3 s = cam->WorldToScreenPoint(corner);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void TileFocus::LateUpdate() {
    if (!active_) {
        frame_.Hide();
        return;
    }
    Object* boardObject = board.get();
    MakeCube* mc = boardObject ? boardObject->Get<MakeCube>() : nullptr;
    // The grid check must come before BoardCell, whose result indexes the board's arrays.
    if (!mc || !InBoardGrid(x_, y_, z_)) {
        frame_.Hide();
        return;
    }
    const auto cell = static_cast<std::size_t>(BoardCell(x_, y_, z_));
    Object* tile = mc->Tile(mc->childCubeObjIdx[cell]);
    // Only the frame is hidden; active_ stays set, so Update can still choose a replacement near
    // the old place.
    if (!tile || !tile->activeInHierarchy()) {
        frame_.Hide();
        return;
    }
    const bool free = mc->childCubeObjEnChk[cell] == 1;
    frame_.Show(ScreenBounds(*tile), free ? FocusFrame::kColor : kBlockedColor);
}

}  // namespace cubi::play
