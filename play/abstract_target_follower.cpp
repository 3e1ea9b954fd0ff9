// Target lookup and the choice of the following phase.
#include "play/abstract_target_follower.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {

// Three phase entry points each compare m_UpdateType with their own phase, so only the selected
// one reaches Follow, which refreshes the target if needed and then hands over to the subclass's
// FollowTarget.
void AbstractTargetFollower::Start() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
}

void AbstractTargetFollower::Update() {
    if (m_UpdateType == UpdateType::FixedUpdate) Follow(Time::deltaTime);
}

void AbstractTargetFollower::LateUpdate() {
    if (m_UpdateType == UpdateType::LateUpdate) Follow(Time::deltaTime);
}

void AbstractTargetFollower::ManualUpdate() {
    if (m_UpdateType == UpdateType::ManualUpdate) Follow(Time::deltaTime);
}

void AbstractTargetFollower::Follow(float deltaTime) {
    Object* target = m_Target.get();
    // An inactive target is looked up again like a missing one. If no player is found the old
    // reference stays, so FollowTarget must cope with having no target.
    if (m_AutoTargetPlayer && (!target || !target->activeInHierarchy())) FindAndTargetPlayer();
    FollowTarget(deltaTime);
}

void AbstractTargetFollower::SetTarget(Object* target) {
    m_Target = target;
}

void AbstractTargetFollower::FindAndTargetPlayer() {
    if (Object* player = FindWithTag("Player")) SetTarget(player);
}

}  // namespace cubi
