// The small effect and message components: explosions and their lifetime, the game-over sign, the flying
// texts, the bouncing level message, and the two movers.
#include <gtest/gtest.h>

#include "frontend/state/play_hint_level_mess_state.h"
#include "frontend/state/special_effects_state.h"
#include "platform/core/resources.h"
#include "play/final_proc.h"
#include "play/free_move_script.h"
#include "play/play_hint_level_mess.h"
#include "play/self_rotate.h"
#include "play/special_effects_script.h"
#include "play/text_proc.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

// Plays the effect and message components frame by frame and checks where objects are, what is
// logged and when objects disappear. FxWorld makes sure the explosion resource is registered and
// empties the shared effects instance before a test adds its components. Where a component needs
// to have started, a test runs one frame first, then calls a method or raises a static flag and
// lets Seconds move time on. Objects that are expected to vanish are watched through an ObjectRef,
// which turns false once they are gone.
struct FxWorld {
    FxWorld() {
        PrepareServices(1280, 720);
        // The play content registers the effect resources with its first scene.
        if (!Resources::Exists("Playing/Eff_Explosion")) {
            AddMainGamePlayContent(world);
            // Only the registered resources are wanted, so the scene objects are removed again and
            // the test starts with an empty world.
            world.ClearAll();
        }
        // The instance is static and carries over from one test to the next. Emptying it lets the
        // first component of a test count as the first, which the count of one error below relies
        // on.
        cubi::SpecialEffectsScript::Instance.Reset();
    }
    ~FxWorld() { world.ClearAll(); }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame. Plain truncation could lose a frame when the
        // division lands just under a whole number; Seconds(kDt) gives exactly one.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) world.RunFrame(kDt);
    }
    World world;
};

TEST(SpecialEffectsScript, TheLaterInstanceWinsAndExplosionsEndWithTheirLifetime) {
    FxWorld fx;
    LogCapture log;
    fx.world.Create("a")->Add<play::SpecialEffectsScript>("Playing/Eff_Explosion");
    Object* b = fx.world.Create("b");
    auto* effects = b->Add<play::SpecialEffectsScript>("Playing/Eff_Explosion");
    EXPECT_EQ(log.Count("error: Multiple instances of SpecialEffectsHelper!"), 1);
    EXPECT_EQ(cubi::SpecialEffectsScript::Instance.get(), b);

    Object* boom = effects->Explosion({1, 2, 3});
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->position(), Vector3(1, 2, 3));
    EXPECT_EQ(boom->renderer->sortingLayer, play::kSortingLayerGalaxy);
    EXPECT_EQ(boom->renderer->sortingOrder, -50);
    // The raw pointer must not be used once the explosion is gone, so the reference and the
    // lifetime are both taken while it still exists. The two waits then check 0.1 s before and 0.1
    // s after its end.
    const ObjectRef ref = boom;
    const float life = boom->particles->startLifetime;
    fx.Seconds(life - 0.1f);
    EXPECT_TRUE(ref);
    fx.Seconds(0.2f);
    EXPECT_FALSE(ref) << "gone after the start lifetime, whatever its particles do";
}

TEST(FinalProc, TheSignFallsToTheGroundAndTheExplosionGoesOff) {
    FxWorld fx;
    fx.world.Create("fx")->Add<play::SpecialEffectsScript>("Playing/Eff_Explosion");
    auto* proc = fx.world.Create("final")->Add<FinalProc>();
    fx.Seconds(kDt);

    proc->CreateGameOver();  // before any explosion: the sign comes unrotated
    Object* sign = proc->sign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->name(), "text_gameover(Clone)");
    EXPECT_EQ(sign->position(), Vector3(0, 7, -4.9f));
    EXPECT_EQ(sign->renderer->color, Color(1, 1, 1, 0.5f));
    // From 7 down to about 2 in half a second is roughly 10 units a second, so the sign lands well
    // within the next half second and must rest at exactly 0.
    fx.Seconds(0.5f);
    EXPECT_NEAR(sign->position().y, 2.0f, 0.2f);
    fx.Seconds(0.5f);
    EXPECT_EQ(sign->position().y, 0.0f);
    EXPECT_EQ(sign->position().z, -4.9f);

    proc->CreateFinalTime();
    fx.world.RunFrame(kDt);
    int explosions = 0;
    // Each name comparison adds 0 or 1, so this counts the explosions alive in the world.
    fx.world.ForEach([&](Object& o) { explosions += o.name() == "Eff_Explosion(Clone)"; });
    EXPECT_EQ(explosions, 1);
    // This sign follows an explosion and so comes rotated, unlike the first. The angle between the
    // rotations is compared because a quaternion and its negative mean the same turn.
    proc->CreateGameOver();
    EXPECT_LT(Quaternion::Angle(proc->sign()->rotation(), Quaternion::Euler(-90, 180, 0)), 0.01f);
}

TEST(TextProc, TheNewRecordTextLivesFiveAndAHalfSecondsOnlyOnce) {
    FxWorld fx;
    auto* text = fx.world.Create("texts")->Add<TextProc>();
    text->NewRecordObj = "Text/text_newrecord";
    text->GemaOverObj = "Text/text_gameover";
    fx.Seconds(kDt);
    LogCapture log;
    // The message carries a string although CreateNewRecord takes no argument; the call must still
    // arrive, once.
    SendMessage(&text->gameObject(), "CreateNewRecord", std::string("ignored"));
    EXPECT_EQ(log.Count("info: Create new record text!\n"), 1);
    const ObjectRef first = text->newRecordText();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position(), Vector3(0, 0, -8));
    // 5.4 s and then 0.2 s more bracket the lifetime of 5.5 s.
    fx.Seconds(5.4f);
    EXPECT_TRUE(first);
    fx.Seconds(0.2f);
    EXPECT_FALSE(first);
    EXPECT_EQ(log.Count("info: p3!\n"), 1);

    // The age is reset only before the first frame, so a second text is gone in its first frame.
    text->CreateNewRecord();
    const ObjectRef second = text->newRecordText();
    ASSERT_TRUE(second);
    fx.world.RunFrame(kDt);
    EXPECT_FALSE(second);

    // A game-over text that starts below its end is put on its end at once, and stays until removed.
    text->GemaOverObjStartPosition = {0, -3, -8};
    text->GemaOverObjEndPosition = {1, 0, -8};
    text->CreateGameOver();
    fx.Seconds(2.0f);
    ASSERT_NE(text->gameOverText(), nullptr);
    EXPECT_EQ(text->gameOverText()->position(), Vector3(1, 0, -8));
    // Taken before the removal, so that the check after the next frame does not touch a dead
    // object.
    const ObjectRef over = text->gameOverText();
    text->DestroyGameOver();
    fx.world.RunFrame(kDt);
    EXPECT_FALSE(over);
}

TEST(PlayHintLevelMess, TheMessageDropsFiveUnitsAndClimbsBack) {
    FxWorld fx;
    Object* proc = fx.world.Create("mess");
    Object* label = fx.world.Create("LevelMess", proc);
    label->textMesh = std::make_unique<TextMesh>();
    proc->Add<play::PlayHintLevelMess>();
    fx.Seconds(kDt);
    // The text is set before the flag, because the frame that sees the flag takes the text and
    // lowers the flag again.
    cubi::PlayHintLevelMess::String = "Level 12";
    cubi::PlayHintLevelMess::StartFlag = true;
    fx.Seconds(kDt);
    EXPECT_FALSE(cubi::PlayHintLevelMess::StartFlag);
    EXPECT_EQ(label->textMesh->text, "Level 12");
    EXPECT_EQ(proc->position(), Vector3(-100, -92, 210));
    // By 1.7 s the message is at the bottom, -92 - 5 = -97; one second later it is back at -92.
    fx.Seconds(1.7f);
    EXPECT_NEAR(proc->position().y, -97.0f, 1e-3f);
    fx.Seconds(1.0f);
    EXPECT_NEAR(proc->position().y, -92.0f, 1e-3f);
    // Raising the flag again starts it over.
    cubi::PlayHintLevelMess::StartFlag = true;
    fx.Seconds(0.5f);
    EXPECT_LT(proc->position().y, -92.0f);
}

TEST(Movers, FreeMoveStartsInItsSecondFrameAndSelfRotateTurnsTenDegreesASecond) {
    FxWorld fx;
    Object* mover = fx.world.Create("mover");
    mover->Add<FreeMoveScript>()->NewPosition = {3, 0, 0};
    Object* spinner = fx.world.Create("spinner");
    spinner->Add<SelfRotate>();
    fx.world.RunFrame(kDt);
    EXPECT_EQ(mover->position(), Vector3(0, 0, 0));
    fx.world.RunFrame(kDt);
    EXPECT_NEAR(mover->position().x, 1.5f * kDt, 1e-6f);
    // At the pace of the first step, 1.5 units a second, 3 units take 2 s. Waiting 3 s also shows
    // that the mover stops exactly on its target.
    fx.Seconds(3.0f);
    EXPECT_EQ(mover->position(), Vector3(3, 0, 0));
    // The spinner has already turned for the two single frames above, 2 x 10 x kDt degrees, on top
    // of the 30 degrees from the three seconds.
    EXPECT_NEAR(Quaternion::Angle(spinner->rotation(), Quaternion::Identity()), 10.0f * 3.0f + 20.0f * kDt,
                0.05f);
    // A turn about the forward axis leaves that axis where it was, so the dot product stays 1; any
    // other axis would tip it away.
    EXPECT_NEAR(Vector3::Dot(spinner->forward(), Vector3::Forward()), 1.0f, 1e-5f)
        << "about its own forward axis";
}

}  // namespace
}  // namespace cubi::test
