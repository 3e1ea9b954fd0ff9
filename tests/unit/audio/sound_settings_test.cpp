// The player's sound settings: what the prefs hold becomes the mix, damaged values cannot silence or
// overdrive it, and the mute button always shows the state the game is in.
#include "frontend/sound_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/sound_controls.h"
#include "frontend/mute_button.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::test {
namespace {

// The volumes and the mute flag live in static Audio state that outlasts a test, so TearDown has
// to put them back.
class SoundSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::UseMemoryOnly(); }
    void TearDown() override {
        // Load takes its values from the prefs, so the switch must come before it.
        Prefs::UseMemoryOnly();
        SoundSettings::Load();  // back to full volume, not muted
    }
};

TEST_F(SoundSettingsTest, StoredValuesBecomeTheMixAndDamagedOnesAreMadeSafe) {
    struct Case {
        const char* what;
        // False leaves the key absent, and value is then ignored. This separates a missing level,
        // which means full, from a stored zero, which means silence.
        bool stored;
        float value;
        float expected;
    };
    // NaN compares false with everything, so a range check alone may let it through. It is
    // expected to become full volume, while a negative level becomes 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"missing: full, not silent", false, 0, 1.0f},
        {"a stored level", true, 0.35f, 0.35f},
        {"zero stays zero", true, 0.0f, 0.0f},
        {"negative", true, -2.0f, 0.0f},
        {"above full", true, 7.5f, 1.0f},
        {"not a number", true, nan, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the level stored by the previous case.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetFloat(SoundSettings::kEffectsKey, c.value);
        // 0.5 differs from every expected effects level, so a mix-up of the two keys would show.
        Prefs::SetFloat(SoundSettings::kMusicKey, 0.5f);
        SoundSettings::Load();
        EXPECT_FLOAT_EQ(Audio::Volume(AudioBus::Effects), c.expected);
        EXPECT_FLOAT_EQ(Audio::Volume(AudioBus::Music), 0.5f) << "one key must not leak into another";
        EXPECT_FLOAT_EQ(Audio::Volume(AudioBus::Master), 1.0f);
    }
}

TEST_F(SoundSettingsTest, MuteIsSavedAndReadBack) {
    Prefs::DeleteAll();
    SoundSettings::Load();
    EXPECT_FALSE(Audio::Muted());
    SoundSettings::ToggleMute();
    EXPECT_EQ(Prefs::GetInt(SoundSettings::kMutedKey), 1);
    // This goes past SoundSettings and leaves the stored 1 alone. Without it the flag would still
    // be set from the toggle, and the check after Load would prove nothing.
    Audio::SetMuted(false);  // as after a restart, before the prefs are read
    SoundSettings::Load();
    EXPECT_TRUE(Audio::Muted());
    SoundSettings::ToggleMute();
    EXPECT_EQ(Prefs::GetInt(SoundSettings::kMutedKey), 0);
}

TEST_F(SoundSettingsTest, TheMuteButtonFollowsTheStateHoweverItChanges) {
    Prefs::DeleteAll();
    SoundSettings::Load();
    World world;
    Object* canvas = world.Create("Canvas");
    canvas->Add<RectTransform>();
    canvas->Add<Canvas>();
    Object* button = AddMuteButton(world, canvas, {1, 1}, {84, 84}, {-16, -16}, {1, 1});
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
    // The pointer is kept for the whole test: the button swaps the sprite name on this same Image.
    Image* img = button->Get<Image>();
    EXPECT_EQ(img->sprite, std::string(MuteButton::kSoundOnPicture) + "_normal");

    // No frame runs between the click and the checks, so the click itself must change both
    // pictures.
    button->Get<Button>()->Click();  // as a tap on it
    EXPECT_TRUE(Audio::Muted());
    EXPECT_EQ(img->sprite, std::string(MuteButton::kMutedPicture) + "_normal");
    // The pressed picture has to switch too, or the next press would show the old state.
    EXPECT_EQ(button->Get<Button>()->pressedSprite, std::string(MuteButton::kMutedPicture) + "_pressed");

    // This change does not pass through the button, so it gets a frame to notice the new state
    // before its picture is checked.
    SoundSettings::SetMuted(false);  // the M key's way
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(img->sprite, std::string(MuteButton::kSoundOnPicture) + "_normal");
}

}  // namespace
}  // namespace cubi::test
