// Flies a "new record" text and a "game over" text into view. Both are entry points for the scene's own
// bindings; nothing in the game calls them by itself.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class TextProc : public Behaviour {
  public:
    TextProc();

    std::string NewRecordObj;  // resource path of the "new record" text
    Vector3 NewRecordObjStartPosition{0, 0, -8};
    Vector3 NewRecordObjEndPosition{0, 0, -8};
    Vector2 NewRecordObjSpeed{10, 10};  // only y is used
    std::string GemaOverObj;            // resource path of the "game over" text
    Vector3 GemaOverObjStartPosition{0, 0, -8};
    Vector3 GemaOverObjEndPosition{0, 0, -8};
    Vector2 GemaOverObjSpeed{10, 10};

    void Start() override;
    void Update() override;

    void CreateNewRecord(const std::string& ignored = {});
    void CreateGameOver(const std::string& ignored = {});
    void DestroyGameOver(const std::string& ignored = {});

    Object* newRecordText() const { return childNewRecordObj.get(); }
    Object* gameOverText() const { return childGemaOverObj.get(); }
    float newRecordAge() const { return NewRecordCurrentTime; }

  private:
    ObjectRef childNewRecordObj;
    ObjectRef childGemaOverObj;
    float NewRecordCurrentTime = 0.0f;
};

}  // namespace cubi
