// The arrival flight of one tile.
#include "board/path_follower.h"

#include "platform/core/object.h"
#include "platform/core/path_component.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/services/time.h"

namespace cubi {

PathFollower::~PathFollower() = default;

PathComponent* PathFollower::FollowedPath() const {
    Object* o = followedPath.get();
    return o ? o->Get<PathComponent>() : nullptr;
}

void PathFollower::Start() {
    PathComponent* pc = FollowedPath();
    if (!pc) return;
    // Sync before subscribing: placing the path is not a change the flight should react to.
    pc->Sync();
    subscription_ = pc->path.Subscribe([this] { OnPathChanged(); });
    subscribedPath_ = followedPath;
    endOfPathMode = EndOfPathMode::Stop;
    distanceTravelled = 0.0f;
    Object& tile = gameObject();
    tile.SetPosition(pc->path.PointAtDistance(0.0f, endOfPathMode));
    if (tile.renderer) tile.renderer->enabled = false;  // invisible while it waits
    TotalTime = pc->path.Length();
    tile.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
}

void PathFollower::Update() {
    PathComponent* pc = FollowedPath();
    if (!pc || StartFlag == 0) return;
    const float dt = Time::deltaTime;
    if (StartFlag == 1 && DelayTime > 0.0f) {
        DelayTime -= dt;
        if (DelayTime <= 0.0f) StartFlag = 2;
        return;
    }
    Object& tile = gameObject();
    // From the second flying frame on, so the tile never shows on the path's start for a frame.
    if (distanceTravelled > 0.0f && tile.renderer) tile.renderer->enabled = true;
    pc->Sync();
    distanceTravelled += Speed * dt;
    tile.SetPosition(pc->path.PointAtDistance(distanceTravelled, endOfPathMode));
    if (distanceTravelled >= TotalTime) {
        tile.SetLocalEulerAngles(FixedRotate);
        tile.SetPosition(OrgPos);
        Unsubscribe();
        if (Object* p = PathObj.get()) Destroy(p);
        StartFlag = 0;
    }
}

void PathFollower::OnPathChanged() {
    if (PathComponent* pc = FollowedPath())
        distanceTravelled = pc->path.ClosestDistanceAlongPath(gameObject().position());
}

void PathFollower::Unsubscribe() {
    if (subscription_ == 0) return;
    if (Object* o = subscribedPath_.get())
        if (PathComponent* pc = o->Get<PathComponent>()) pc->path.Unsubscribe(subscription_);
    subscription_ = 0;
    subscribedPath_.Reset();
}

void PathFollower::OnDestroy() {
    Unsubscribe();
}

}  // namespace cubi
