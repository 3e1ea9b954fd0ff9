// Game start-up and the frame step.
#include "app/game.h"

#include "content/content.h"
#include "frontend/game_sounds.h"
#include "frontend/menu_script.h"
#include "frontend/sound_director.h"
#include "frontend/sound_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"

namespace cubi {

Game::Game(const Options& options) : options_(options) {}

Game::~Game() {
    world_.ClearAll();
    Audio::Shutdown();
}

std::string Game::firstScene() const {
    if (!options_.scene.empty()) return options_.scene;
    return FirstSceneName();
}

bool Game::Start(std::string& error) {
    Screen::width = options_.width;
    Screen::height = options_.height;
    Time::Reset();
    Input::Reset();
    if (options_.seedGiven)
        Random::Seed(options_.seed);
    else
        Random::SeedFromClock();
    Prefs::Open(options_.prefs.empty() ? Prefs::DefaultPath() : options_.prefs);

    ads_ = MakeAdsService(options_.ads);
    if (!ads_) {
        error = "unknown ads mode '" + options_.ads + "'";
        return false;
    }

    RegisterAllContent();
    Statics::ResetAll();
    if (options_.levelTheme >= 0) {
        MenuScript::SelThemes = options_.levelTheme;
        MenuScript::SelNewVer = options_.levelTheme > 9;
        MenuScript::SelLevel[options_.levelTheme] = options_.levelIndex;
    }
    // Headless runs mix to OpenAL's null output: tests never make the machine play anything.
    Audio::Start(options_.headless ? AudioOutput::Headless : AudioOutput::Speakers, DefaultSoundDir(),
                 GameSoundNames());
    SoundSettings::Load();
    UIEvents::Install(world_);
    SoundDirector::Install(world_);
    world_.AddFrameHook(World::Phase::Gui, [] { GUI::BeginPass(); });

    std::string scene = firstScene();
    if (!world_.HasScene(scene)) {
        error = "unknown scene '" + scene + "'";
        return false;
    }
    world_.LoadSceneNow(scene);
    return true;
}

void Game::Frame(float dt) {
    const double start = Time::RealtimeSinceStartup();
    Input::BeginFrame();
    world_.RunFrame(dt);
    ads_->Pump(Time::unscaledTime);
    const double spent = Time::RealtimeSinceStartup() - start;
    ++stats_.frames;
    stats_.totalSeconds += spent;
    if (spent > stats_.worstSeconds) stats_.worstSeconds = spent;
}

}  // namespace cubi
