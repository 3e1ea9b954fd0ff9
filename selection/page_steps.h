// What the level-selection screens share: the step machine that builds a page and refills its previews,
// the paging keys, the corner markers of the preview pages, and the touch boxes of markers and cells.
#pragma once

#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi::selection {

namespace page_step {
constexpr int kBuild = 1000;         // place the page's markers
constexpr int kWaitPreviews = 1001;  // give the preview cameras a moment before filling them
constexpr int kIdle = 1002;
constexpr int kPageBack = 4000;  // refill after a turn; the next step is the one after it
constexpr int kPageForward = 5000;
constexpr int kLeave = 9900;
constexpr int kLeft = 9999;
constexpr float kPreviewDelay = 0.1f;  // seconds
}  // namespace page_step

// One frame of a page screen's step machine. build() places the markers; fill() shows the current page
// in the previews, clear() empties them. stepTime counts down while it is not negative.
template <class Build, class Fill, class Clear>
void AdvancePageSteps(int& runStep, float& stepTime, float deltaTime, Build&& build, Fill&& fill,
                      Clear&& clear);

// Menu loading for the leave step, kept out of the template so the header needs no world.
void LeaveForMenu();

template <class Build, class Fill, class Clear>
void AdvancePageSteps(int& runStep, float& stepTime, float deltaTime, Build&& build, Fill&& fill,
                      Clear&& clear) {
    if (stepTime >= 0) stepTime -= deltaTime;
    switch (runStep) {
        case page_step::kBuild:
            build();
            stepTime = page_step::kPreviewDelay;
            runStep = page_step::kWaitPreviews;
            break;
        case page_step::kWaitPreviews:
            if (stepTime <= 0) {
                fill();
                stepTime = -1;
                runStep = page_step::kIdle;
            }
            break;
        case page_step::kPageBack:
        case page_step::kPageForward:
            clear();
            fill();
            runStep += 1;
            break;
        case page_step::kLeave:
            LeaveForMenu();
            runStep = page_step::kLeft;
            break;
        default:
            break;
    }
}

// The keyboard's paging: the arrows and page keys turn the page as the markers do.
bool PageBackKeyDown();
bool PageForwardKeyDown();

// Destroys the object r refers to, if any, and clears r.
void DestroyRef(ObjectRef& r);

// Places the back, forward and menu markers of a preview page at fixed fractions of the main camera's
// view, destroying the ones placed before; without a main camera the view is 10 units high and
// aspectWithoutCamera times as wide. A marker whose prefab is missing is left empty.
void PlaceCornerMarkers(float aspectWithoutCamera, ObjectRef& left, ObjectRef& right, ObjectRef& home);
// The themed pages' random marker, top right opposite the menu marker, in fractions of the view.
constexpr Vector2 kRandomMarkerAt{0.775f, 0.76f};
// The point of the preview pages' marker plane at these fractions of the main camera's view, as the
// corner markers are placed.
Vector3 MarkerPoint(float fx, float fy, float aspectWithoutCamera);

// The screen point in the world of the scene's main camera; false when the scene has none.
bool MainCameraWorldPoint(float screenX, float screenY, Vector3& world);

// Inside a box around a marker, edges excluded; false when the marker is gone.
bool StrictlyInside(const ObjectRef& marker, float x, float y, float halfW, float halfH);

// Inside a box around (cx, cy), edges included.
bool InsideBox(float cx, float cy, float halfW, float halfH, float x, float y);

}  // namespace cubi::selection
