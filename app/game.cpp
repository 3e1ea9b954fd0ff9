// Game start-up and the frame step.
#include "app/game.h"

#include <optional>

#include "content/content.h"
#include "frontend/game_sounds.h"
#include "frontend/menu_script.h"
#include "frontend/records.h"
#include "frontend/sound_director.h"
#include "frontend/sound_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/input/input.h"
#include "platform/services/atomic_file.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"
#include "play/level_resume.h"

namespace cubi {

Game::Game(const Options& options) : options_(options) {}

Game::~Game() {
    world_.ClearAll();
    if (CurrentAdsService() == ads_.get()) SetCurrentAdsService(nullptr);
    Prefs::Flush();                 // a record saved in the last frames still reaches the disk
    BackgroundFileWriter::Flush();  // and so does the level in progress
    Audio::Shutdown();
}

std::string Game::firstScene() const {
    if (!options_.scene.empty()) return options_.scene;
    // A level given on the command line is played at once, as if picked from its page.
    if (options_.levelTheme >= 0 || continuing_) return "MainGame";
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

    std::optional<ConsentScript> consent;
    if (!options_.consent.empty()) {
        std::string why;
        consent = ParseConsentScript(options_.consent, why);
        if (!consent) {
            error = "--consent: " + why;
            return false;
        }
    }
    ads_ = MakeAdsService(options_.ads, consent);
    if (!ads_) {
        error = "unknown ads mode '" + options_.ads + "'";
        return false;
    }
    SetCurrentAdsService(ads_.get());

    RegisterAllContent();
    Statics::ResetAll();
    if (options_.levelTheme >= 0) {
        MenuScript::SelThemes = options_.levelTheme;
        MenuScript::SelNewVer = options_.levelTheme > 9;
        MenuScript::SelLevel[options_.levelTheme] = options_.levelIndex;
        // Leaving the level then lands on its page, as when it is picked there.
        WriteSelPage(options_.levelTheme, options_.levelIndex);
    }
    if (options_.continueLevel) {
        continuing_ = play::PrepareContinue();
        if (!continuing_) Log::Info("--continue: no level in progress is saved; starting as usual");
    }
    // Headless runs mix to OpenAL's null output: tests never make the machine play anything.
    Audio::Start(options_.headless ? AudioOutput::Headless : AudioOutput::Speakers, DefaultSoundDir(),
                 GameSoundNames());
    SoundSettings::Load();
    // Before the UI's hook, so a button's click is logged with the frame it happens in.
    SoundDirector::Install(world_, ads_.get());
    UIEvents::Install(world_);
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
    FollowAdCard();
    world_.RunFrame(dt);
    ads_->Pump(Time::unscaledTime);
    const double spent = Time::RealtimeSinceStartup() - start;
    ++stats_.frames;
    stats_.totalSeconds += spent;
    if (spent > stats_.worstSeconds) stats_.worstSeconds = spent;
}

void Game::FollowAdCard() {
    AdOverlay overlay = ads_->CurrentOverlay();
    if (overlay.fullscreenVisible) {
        bool touched = false;
        for (int i = 0; i < Input::touchCount(); ++i)
            touched |= Input::GetTouch(i).phase == TouchPhase::Began;
        if (Input::GetMouseButtonDown(0) || touched || Input::GetKeyDown(Key::Escape)) ads_->Tap();
        // Whatever the card was shown over never sees the input it took.
        Input::ConsumeFrame();
        overlay = ads_->CurrentOverlay();
    }
    const bool pause = overlay.fullscreenVisible && overlay.pauseGame;
    if (pause && !pausedForAd_) {
        timeScaleBeforeAd_ = Time::timeScale;
        Time::timeScale = 0.0f;
        pausedForAd_ = true;
    } else if (!pause && pausedForAd_) {
        Time::timeScale = timeScaleBeforeAd_;
        pausedForAd_ = false;
    }
}

}  // namespace cubi
