// The game-wide sound: mute key, button clicks, music across scenes.
#include "frontend/sound_director.h"

#include <algorithm>
#include <string>

#include "frontend/game_sounds.h"
#include "frontend/sound_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/time.h"
#include "platform/ui/widgets.h"

namespace cubi::SoundDirector {
namespace {

std::string g_scene;

void BeforeUpdate(World& world) {
    Audio::SetFrame(world.frame());
    if (Input::GetKeyDown(Key::M)) SoundSettings::ToggleMute();
    if (world.activeScene() != g_scene) {
        const bool first = g_scene.empty();
        g_scene = world.activeScene();
        // One loop runs under every scene: it rises from silence at start-up, and each new scene dips
        // it and brings it back.
        Audio::PlayMusic(kMusicLoop);
        Audio::FadeMusic(first ? 0.0f : std::min(Audio::MusicFadeLevel(), kSceneStartLevel), 0);
        Audio::FadeMusic(1.0f, first ? kFirstFadeInSeconds : kSceneFadeInSeconds);
    }
}

}  // namespace

void Install(World& world, AdsService* appState) {
    g_scene.clear();
    if (appState)
        appState->SubscribeAppStateChanged(
            [](AppState state) { Audio::SetSuspended(state == AppState::Background); });
    Button::onAnyClick = [] { PlaySfx(Sfx::Click); };
    World* w = &world;
    world.AddFrameHook(World::Phase::BeforeUpdate, [w] { BeforeUpdate(*w); });
    world.AddFrameHook(World::Phase::EndOfFrame, [] { Audio::Update(Time::unscaledDeltaTime); });
}

void DuckMusic() {
    Audio::FadeMusic(0.3f, 0.4f);
}

}  // namespace cubi::SoundDirector
