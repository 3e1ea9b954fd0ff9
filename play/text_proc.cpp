// The new-record text rises, rests, sinks and goes after 5.5 s; the game-over text glides to its place
// and stays until it is removed.
#include "play/text_proc.h"

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

TextProc::TextProc() {
    // Each message is bound twice, with text and without, and both bindings end in the same
    // method, which ignores the text. The handlers capture this, so they are valid only while this
    // component lives.
    OnMessageText("CreateNewRecord", [this](const std::string& s) { CreateNewRecord(s); });
    OnMessageText("CreateGameOver", [this](const std::string& s) { CreateGameOver(s); });
    OnMessageText("DestroyGameOver", [this](const std::string& s) { DestroyGameOver(s); });
    // Buttons send their messages without an argument.
    OnMessage("CreateNewRecord", [this] { CreateNewRecord(); });
    OnMessage("CreateGameOver", [this] { CreateGameOver(); });
    OnMessage("DestroyGameOver", [this] { DestroyGameOver(); });
}

void TextProc::Start() {
    NewRecordCurrentTime = 0.0f;
}

void TextProc::CreateNewRecord(const std::string&) {
    Log::Info("Create new record text!\n");
    childNewRecordObj = Instantiate(NewRecordObj, NewRecordObjStartPosition);
}

void TextProc::CreateGameOver(const std::string&) {
    Log::Info("Create game over!\n");
    childGemaOverObj = Instantiate(GemaOverObj, GemaOverObjStartPosition);
}

void TextProc::DestroyGameOver(const std::string&) {
    // With no game-over text up, the handle gives null and the message does nothing.
    if (Object* o = childGemaOverObj.get()) Destroy(o);
}

void TextProc::Update() {
    const float dt = Time::deltaTime;
    if (Object* text = childNewRecordObj.get()) {
        NewRecordCurrentTime += dt;
        // Age picks the phase: approach below 1 s, rest from 1 to 3 s, the opposite vertical speed
        // after 3 s, removal after 5.5 s. An age of 5.6 also passes the 3 s test, so the removal
        // test has to come first.
        if (NewRecordCurrentTime < 1.0f) {
            Log::Info("p1!\n");
            if (text->position().y > NewRecordObjEndPosition.y)
                text->Translate({0, NewRecordObjSpeed.y * dt, 0});
            else
                text->SetPosition(NewRecordObjEndPosition);
        } else if (NewRecordCurrentTime > 5.5f) {
            Log::Info("p3!\n");
            Destroy(text);
            // Clearing the handle stops the ageing, as this block runs only while the handle gives
            // a text.
            childNewRecordObj.Reset();
        } else if (NewRecordCurrentTime > 3.0f) {
            Log::Info("p2!\n");
            text->Translate({0, -NewRecordObjSpeed.y * dt, 0});
        }
    }
    // There is no timer here. Height alone decides arrival; once y is at or below the end, the
    // snap also sets x and removes any overshoot.
    if (Object* text = childGemaOverObj.get()) {
        if (text->position().y > GemaOverObjEndPosition.y)
            text->Translate({GemaOverObjSpeed.x * dt, GemaOverObjSpeed.y * dt, 0});
        else
            text->SetPosition(GemaOverObjEndPosition);
    }
}

}  // namespace cubi
