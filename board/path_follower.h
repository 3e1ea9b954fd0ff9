// Flies a tile along its arrival path: it waits invisibly for its departure, flies at a fixed speed and
// lands on its home position, destroying the path.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "platform/services/path.h"

namespace cubi {

class PathComponent;

class PathFollower : public Behaviour {
  public:
    ~PathFollower() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    ObjectRef followedPath;  // object carrying the PathComponent; none means do nothing
    EndOfPathMode endOfPathMode = EndOfPathMode::Stop;
    float Speed = 5.0f;
    Vector3 FixedRotate;           // Euler angles (degrees) taken on landing
    bool FixedRotateFlag = false;  // rotating flights are not used: the flight keeps the rotation
    Vector3 OrgPos;                // landing position
    int StartFlag = 0;             // 0 idle or landed, 1 waiting for departure, 2 flying
    float DelayTime = 0.0f;
    ObjectRef PathObj;  // destroyed on landing
    float distanceTravelled = 0.0f;
    float TotalTime = 0.0f;  // the path's length: the distance at which the flight ends

    PathComponent* FollowedPath() const;

  private:
    void OnPathChanged();
    void Unsubscribe();
    ObjectRef subscribedPath_;
    int subscription_ = 0;
};

}  // namespace cubi
