// Base of the camera rigs that keep themselves at a target object. The target is found by the "Player"
// tag when asked to; following runs in the phase the rig is set to, or only on request.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class Object;

class AbstractTargetFollower : public Behaviour {
  public:
    enum class UpdateType {
        FixedUpdate = 0,   // with the physics step, which this engine takes once per frame
        LateUpdate = 1,    // after all other per-frame work
        ManualUpdate = 2,  // only when ManualUpdate is called
    };

    ObjectRef m_Target;
    bool m_AutoTargetPlayer = true;
    UpdateType m_UpdateType = UpdateType::FixedUpdate;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    virtual void FollowTarget(float deltaTime) = 0;
    virtual void SetTarget(Object* target);

    void FindAndTargetPlayer();
    void ManualUpdate();
    Object* Target() const { return m_Target.get(); }

  private:
    void Follow(float deltaTime);
};

}  // namespace cubi
