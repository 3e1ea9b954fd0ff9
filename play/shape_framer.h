// Frames the tile shape into the room the heads-up display leaves: at level start the camera's field of
// view and lens shift are fitted so the shape's bounding sphere fills the free area at the starting
// camera distance, and the rig's pivot moves to the sphere's centre. The zoom distances keep their
// values; they now count against a view that fits the shape. When tiles go and the shape has shrunk to
// half, the view eases in to the smaller shape, but never while the player holds the view.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class MakeCube;

namespace play {

struct Sphere {
    Vector3 centre;
    float radius = 0;
};

// Sphere around tile cubes of the given half edge centred on the points; radius 0 for no points.
Sphere BoundingSphere(const std::vector<Vector3>& tileCentres, float tileHalfEdge);

inline constexpr float kFramingFill = 0.96f;

struct Framing {
    float fieldOfView = 50;  // vertical, degrees
    Vector2 lensShift;       // normalised device units
};

// The view in which a sphere of this radius, seen from this distance, fills `fill` of the shorter side
// of the free area (screen pixels) and sits at its centre.
Framing FitSphere(float radius, float distance, Rect freeArea, int screenWidth, int screenHeight,
                  float fill = kFramingFill);

class ShapeFramer : public Behaviour {
  public:
    ObjectRef rig;     // the rig whose position is the pivot of the orbit
    ObjectRef camera;  // the camera whose field of view is fitted
    ObjectRef panel;   // the panel of controls the shape must stay clear of
    ObjectRef board;   // the object holding the board

    void LateUpdate() override;

    // Seconds over which a re-framing eases in.
    static constexpr float kEaseSeconds = 0.6f;

    bool framed() const { return framed_; }
    const Sphere& sphere() const { return sphere_; }

  private:
    bool HeldByPlayer() const;
    std::vector<Vector3> TileCentres(const MakeCube& cube) const;
    void Aim(bool snap);

    bool framed_ = false;
    int framedTiles_ = 0;
    float referenceDistance_ = 0;  // the camera distance the fit is made for
    int screenWidth_ = 0, screenHeight_ = 0;
    Sphere sphere_;
    Framing target_;
    bool easing_ = false;
};

}  // namespace play
}  // namespace cubi
