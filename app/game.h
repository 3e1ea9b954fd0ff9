// The running game: the world with every scene and resource registered, services opened from the
// command line, and the one "run one frame" step that every front end (headless, window, browser) calls.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/world.h"
#include "platform/services/ads.h"

namespace cubi {

class Game {
  public:
    explicit Game(const Options& options);
    ~Game();
    // Opens the prefs, seeds the random source, registers content and statics, loads the first scene.
    bool Start(std::string& error);
    // Input published, one world frame, services pumped.
    void Frame(float dt);
    World& world() { return world_; }
    const Options& options() const { return options_; }
    std::string firstScene() const;
    // The advertising stand-in chosen by --ads; its callbacks arrive between frames.
    AdsService* ads() { return ads_.get(); }

    // Wall time of Frame(): how long our own work takes per frame (drawing not included).
    struct FrameStats {
        long long frames = 0;
        double totalSeconds = 0, worstSeconds = 0;
    };
    const FrameStats& frameStats() const { return stats_; }
    void ResetFrameStats() { stats_ = {}; }

  private:
    // A full-screen ad card takes the frame's taps and Escape, and pauses game time while it asks to.
    void FollowAdCard();

    Options options_;
    World world_;
    std::unique_ptr<AdsService> ads_;
    FrameStats stats_;
    bool pausedForAd_ = false;
    float timeScaleBeforeAd_ = 1.0f;
    bool continuing_ = false;  // --continue found a saved level to play on
};

}  // namespace cubi
