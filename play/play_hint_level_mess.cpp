// Level message steps: 1000 show, 1001 drop, 1002 climb back, then rest.
#include "play/play_hint_level_mess.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi::play {

namespace {
// Moves a message object between two fixed points with a small step machine run once per frame.
// Raising StartFlag restarts it at 1000 from whatever step it was in, within the same Update. Step
// 1003 has no case, so the object then stays put until the next request.
constexpr Vector3 kRestPos{-100, -92, 210};
constexpr Vector3 kLowPos{-100, -97, 210};
}  // namespace

void PlayHintLevelMess::Start() {
    LevelMessText1 = Find("LevelMess");
}

void PlayHintLevelMess::Update() {
    const float dt = Time::deltaTime;
    if (StartFlag) {
        StartFlag = false;
        RunStep = 1000;
    }
    if (RunTime >= 0) RunTime -= dt;
    Object& self = gameObject();
    switch (RunStep) {
        case 1000:
            if (Object* mess = LevelMessText1.get())
                if (mess->textMesh) mess->textMesh->text = String;
            self.SetPosition(kRestPos);
            // The 5 units down at 4.5 a second take about 1.1 s, leaving roughly 0.6 s at the low
            // point before the climb.
            RunTime = 1.75f;
            NewPos = kLowPos;
            RunStep = 1001;
            break;
        case 1001:
            self.SetPosition(Vector3::MoveTowards(self.position(), NewPos, 4.5f * dt));
            if (RunTime <= 0) {
                RunTime = 1.0f;
                NewPos = kRestPos;
                RunStep = 1002;
            }
            break;
        case 1002:
            self.SetPosition(Vector3::MoveTowards(self.position(), NewPos, 7.0f * dt));
            if (RunTime <= 0) {
                RunTime = 1.0f;
                RunStep = 1003;
            }
            break;
        default:
            break;
    }
}

}  // namespace cubi::play
