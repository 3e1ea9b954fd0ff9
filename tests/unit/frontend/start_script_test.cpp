// The start controller against the local ads service: when the menu loads for each consent outcome,
// the order request flags are taken in, the hold, the return to the foreground and the privacy flow.
#include "frontend/start_script.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi {
namespace {

// Drives the start controller through simulated time, stepping the world and the local ads service
// in fixed frames. StartFlow sets up a fresh run, records log lines and scene loads, and steps to
// a chosen moment. The tests raise the controller's static flags or send taps and foreground
// events, then read the controller, the ad overlay and the recorded lines. The flags are shared by
// the whole binary, so each run resets them before its scene loads. At 1/60 s a frame, a wait of
// 6.1 s is 366 frames.
constexpr float kDt = 1.0f / 60.0f;

// Reports a bad script with EXPECT because ASSERT returns without a value and cannot be used in a
// function that returns one. The default script lets the caller carry on after the failure is
// recorded.
ConsentScript Consent(const std::string& text) {
    std::string why;
    auto script = ParseConsentScript(text, why);
    EXPECT_TRUE(script) << text << ": " << why;
    return script.value_or(ConsentScript{});
}

// A run from the start scene on, frames stepped as the game steps them: the world's frame, then the
// ads service's deliveries. The other scenes are empty and only note when they were loaded.
class StartFlow {
  public:
    // The order matters: statics, prefs, clock and input are reset first, then the service and the
    // log sink are put in place, and the Start scene loads last, so the controller meets all of
    // them ready. An empty consent text passes no script at all, leaving the outcome to the
    // service's own default.
    explicit StartFlow(const std::string& mode, const std::string& consent = "") {
        test::ResetGameStatics();
        Prefs::UseMemoryOnly();
        Time::Reset();
        Input::Reset();
        ads = MakeAdsService(mode, consent.empty() ? std::nullopt : std::optional(Consent(consent)));
        // Each line is kept as level and text joined by a colon, such as "info: A2 True", which is
        // the form the tests must match.
        old_ = Log::SetSink([this](const char* level, const std::string& text) {
            lines.push_back(std::string(level) + ": " + text);
        });
        // Other tests of this binary may have left objects in the current world.
        world.ClearAll();
        // The controller gets a bare pointer, so the service has to outlive every object in the
        // world.
        world.RegisterScene("Start",
                            [this](World& w) { w.Create("StartScript")->Add<StartScript>(ads.get()); });
        for (const char* name : {"Menu", "LevelSingle"})
            world.RegisterScene(name, [this, name](World&) {
                loads.push_back(name);
                loadTimes.push_back(Time::time);
            });
        world.LoadSceneNow("Start");
    }
    // Objects go first, while the service they point to still exists. The earlier sink goes back
    // before the recorded lines are destroyed, since the one it replaces writes into this object.
    ~StartFlow() {
        world.ClearAll();
        Log::SetSink(std::move(old_));
    }

    // Looks the controller up by the name its scene gave it. Tests call this after Menu has
    // loaded, so it also relies on the controller surviving a change of scene.
    StartScript& script() {
        Object* o = world.Find("StartScript");
        EXPECT_NE(o, nullptr);
        return *o->Get<StartScript>();
    }
    // The ads service is pumped after the world's frame, so whatever it delivers is seen by the
    // world's own update no earlier than the next frame. Tests that wait for a delivery to take
    // effect often step two frames for this reason.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world.RunFrame(kDt);
            ads->Pump(Time::unscaledTime);
        }
    }
    // The small tolerance absorbs rounding in the summed frame times: if 60 steps add up to
    // 0.99999, waiting for 1.0 does not run a 61st frame. A time already past runs no frame.
    void Until(float t) {
        while (Time::time < t - 1e-4f) Frames(1);
    }
    // Picks the times of the Menu loads alone, relying on the two vectors being filled in step,
    // one entry each per load.
    std::vector<float> MenuLoads() const {
        std::vector<float> out;
        for (std::size_t i = 0; i < loads.size(); ++i)
            if (loads[i] == "Menu") out.push_back(loadTimes[i]);
        return out;
    }
    // Matches whole lines, level prefix included; CountContaining is for lines with a variable
    // part.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    int CountContaining(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    std::unique_ptr<AdsService> ads;
    // The current world, as the game code under test reaches it through the free functions.
    World& world = World::Current();
    std::vector<std::string> lines, loads;
    std::vector<float> loadTimes;

  private:
    // The sink that was active before this run, kept so that the destructor can restore it.
    Log::Sink old_;
};

// Each answer is delivered at the first Pump due and the form answer one Pump later, so a load can
// land up to a few frames after the round figure.
constexpr float kSlack = 4 * kDt;

// Without a useful answer the menu loads at 7 s. An allowed answer brings it 1.01 s after itself:
// "allowed:0.5" gives 1.51. With "allowed:9" the wait has already run out at 7 s, so the menu
// loads then and again at 10.01.
TEST(StartScript, MenuLoadsWhenTheStartUpWaitRunsOut) {
    struct Case {
        const char* consent;
        std::vector<float> menuAt;
        bool holdEnded;  // by 14 s
    };
    const std::vector<Case> cases = {
        {"allowed", {1.01f}, true}, {"allowed:0.5", {1.51f}, true}, {"allowed:9", {7.0f, 10.01f}, true},
        {"error", {7.0f}, true},    {"error:3", {7.0f}, true},      {"denied", {7.0f}, false},
        {"never", {7.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        StartFlow run("offline", c.consent);
        run.Until(14.0f);
        // The hold is over once its countdown has reached zero or less. An error ends it just as
        // consent does, while a denial leaves it running at 14 s.
        EXPECT_EQ(run.script().AdRequectDelayTime <= 0, c.holdEnded) << run.script().AdRequectDelayTime;
        const std::vector<float> seen = run.MenuLoads();
        // This stops the case on a mismatch, because the loop below indexes the expected times by
        // the number of loads seen.
        ASSERT_EQ(seen.size(), c.menuAt.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // The window runs from one frame early to four frames late, so 1.01 accepts roughly
            // 0.993 to 1.077.
            EXPECT_GE(seen[i], c.menuAt[i] - kDt) << i;
            EXPECT_LE(seen[i], c.menuAt[i] + kSlack) << i;
        }
        EXPECT_FALSE(StartScript::PrivacyButtonFlag);
        EXPECT_EQ(run.script().initialisations(), c.holdEnded ? 1 : 0);
        // Searching backwards from position 0 is a prefix test, so it matches both "error" and
        // "error:3".
        const bool error = std::string(c.consent).rfind("error", 0) == 0;
        EXPECT_EQ(run.CountContaining("info: 6666 "), error ? 1 : 0);
    }
}

// The flag is raised at 5 s, well inside the hold, and must still be up at 29.9 s and taken by
// 30.1 s.
TEST(StartScript, WithoutAnAnswerTheHoldRunsOutAfterThirtySeconds) {
    StartFlow run("offline", "never");
    run.Until(5.0f);
    StartScript::InterstitialReloadFlag = true;
    run.Until(29.9f);
    EXPECT_TRUE(StartScript::InterstitialReloadFlag) << "flags wait for the hold";
    EXPECT_EQ(run.CountContaining("Requesting App Open ad."), 0);
    run.Until(30.1f);
    EXPECT_FALSE(StartScript::InterstitialReloadFlag);
    EXPECT_EQ(run.Count("info: Reload  Interstitial "), 1);
    // The app-open countdown starts only now: 6.1 s after the hold.
    run.Until(36.0f);
    EXPECT_EQ(run.CountContaining("Requesting App Open ad."), 0);
    run.Until(36.3f);
    EXPECT_EQ(run.CountContaining("Requesting App Open ad."), 1);
    EXPECT_EQ(run.script().initialisations(), 0) << "the service was never initialised";
}

// Three flags go up together, and they are taken as show, reload, close, whatever order they were
// raised in. A step with a wait, such as the banner load, blocks the flags behind it until it is
// done.
TEST(StartScript, FlagsAreTakenOnePerFrameInPriorityOrder) {
    StartFlow run("fill", "allowed");
    run.Until(2.0f);
    StartScript& s = run.script();
    // No flag is taken during the hold, so nothing after this would mean anything if it were still
    // running.
    ASSERT_LT(s.AdRequectDelayTime, 0);
    // Let the menu's own banner request and its load settle first.
    StartScript::BannerViewReloadFlag = true;
    run.Until(3.0f);
    ASSERT_EQ(s.StepCount, 0);
    ASSERT_TRUE(s.bannerView && s.bannerView->IsLoaded());

    StartScript::BannerViewCloseFlag = true;
    StartScript::BannerViewReloadFlag = true;
    StartScript::InterstitialShowFlag = true;
    StartScript::InterstitialShowFlag = true;  // raised twice, taken once
    run.Frames(1);
    EXPECT_FALSE(StartScript::InterstitialShowFlag);
    EXPECT_TRUE(StartScript::BannerViewReloadFlag);
    EXPECT_EQ(s.StepCount, 0) << "showing is worked in the frame it was taken";
    run.Frames(1);
    EXPECT_FALSE(StartScript::BannerViewReloadFlag);
    EXPECT_EQ(s.StepCount, StartScript::kStepBannerLoad);
    EXPECT_TRUE(StartScript::BannerViewCloseFlag) << "no flag is taken while a step waits";
    // Keeps hold of the present banner, so that it can be compared with its replacement and asked
    // whether it is still loaded.
    const auto oldBanner = s.bannerView;
    run.Until(Time::time + 0.1f + kDt);
    EXPECT_NE(s.bannerView, oldBanner) << "a new banner 0.1 s after the flag";
    EXPECT_FALSE(oldBanner->IsLoaded()) << "the old one is destroyed";
    run.Frames(1);
    EXPECT_FALSE(StartScript::BannerViewCloseFlag);
    EXPECT_FALSE(s.bannerView->IsLoaded());
    EXPECT_FALSE(run.ads->CurrentOverlay().bannerVisible);

    // With no interstitial loaded, showing does nothing and writes nothing; closing with no banner too.
    const std::size_t before = run.lines.size();
    // The line count taken just before catches a message of any wording, not only the expected
    // ones.
    StartScript::InterstitialShowFlag = true;
    run.Frames(1);
    EXPECT_FALSE(run.ads->CurrentOverlay().fullscreenVisible);
    EXPECT_EQ(run.lines.size(), before);
}

// The reload flag only starts a timed step; the ad itself is there by 3 s. Opening and closing are
// each checked through their log line, the closing one after a tap and one more frame.
TEST(StartScript, InterstitialReloadLoadsOneThatTheShowFlagShows) {
    StartFlow run("fill", "allowed");
    run.Until(2.0f);
    StartScript::InterstitialReloadFlag = true;
    run.Frames(1);
    EXPECT_EQ(run.script().StepCount, StartScript::kStepInterstitialLoad);
    run.Until(3.0f);
    ASSERT_TRUE(run.script().interstitialAd);
    EXPECT_EQ(run.CountContaining("info: Interstitial ad loaded with response : "), 1);
    StartScript::InterstitialShowFlag = true;
    run.Frames(2);
    EXPECT_TRUE(run.ads->CurrentOverlay().fullscreenVisible);
    EXPECT_EQ(run.Count("info: Interstitial ad full screen content opened."), 1);
    EXPECT_TRUE(run.ads->Tap());
    run.Frames(1);
    EXPECT_EQ(run.Count("info: Interstitial ad full screen content closed."), 1);
}

TEST(StartScript, ForegroundDropsBannerAndInterstitialAndShowsTheAppOpenAd) {
    StartFlow run("fill", "allowed");
    run.Until(2.0f);
    StartScript::BannerViewReloadFlag = true;
    run.Frames(2);
    // This goes up while the banner step is still waiting, so it stays raised until that step
    // finishes; the run to 7.5 s leaves time for both loads and the app-open one.
    StartScript::InterstitialReloadFlag = true;
    run.Until(7.5f);  // the app-open ad is asked for 6.1 s after the consent answer
    StartScript& s = run.script();
    ASSERT_TRUE(s.bannerView && s.interstitialAd && s.appOpenAd);
    EXPECT_EQ(run.Count("info: Requesting App Open ad."), 1);

    run.ads->OnBackground();
    run.Frames(1);
    EXPECT_EQ(run.Count("info: App State is Background"), 1);
    EXPECT_TRUE(s.bannerView->IsLoaded()) << "leaving does nothing more";
    run.ads->OnForeground();
    run.Frames(2);
    EXPECT_EQ(run.Count("info: App State is Foreground"), 1);
    EXPECT_FALSE(s.bannerView->IsLoaded());
    EXPECT_FALSE(s.interstitialAd->CanShowAd());
    EXPECT_EQ(run.Count("info: Showing app open ad."), 1);
    EXPECT_TRUE(run.ads->CurrentOverlay().fullscreenVisible);
    // The countdown was set back to 8 s and has since lost one frame, leaving about 7.983.
    EXPECT_FLOAT_EQ(s.ReqOpenAdTime, 8.0f - kDt);

    // Closing asks for the next one at once.
    run.ads->Tap();
    run.Frames(1);
    EXPECT_EQ(run.Count("info: App open ad full screen content closed."), 1);
    // The second request comes one frame after closing, with nearly all of the 8 s countdown
    // unspent.
    EXPECT_EQ(run.Count("info: Requesting App Open ad."), 2);
}

// The return at 2 s moves the request to 10 s, so the checks at 9.9 and 10.1 s bracket it. Had the
// first countdown survived, a request would already appear near 6.1 s.
TEST(StartScript, ForegroundWithNoAppOpenAdSaysSoAndAsksAgainEightSecondsLater) {
    StartFlow run("offline");
    run.Until(2.0f);
    run.ads->OnForeground();
    run.Frames(1);
    EXPECT_EQ(run.Count("error: App open ad is not ready yet."), 1);
    // The first request (6.1 s after the answer) is replaced by the one 8 s after the return.
    run.Until(9.9f);
    EXPECT_EQ(run.Count("info: Requesting App Open ad."), 0);
    run.Until(10.1f);
    EXPECT_EQ(run.Count("info: Requesting App Open ad."), 1);
}

// The form first answers by itself after 1 s, then a second time through a tap. The second pass
// initialises the service again but must keep the single app-state subscription, or each return to
// the foreground would be handled twice.
TEST(StartScript, PrivacyFlowRunsTheFormAgainWithoutASecondSubscription) {
    StartFlow run("offline", "form:1");
    run.Frames(2);
    EXPECT_TRUE(run.ads->CurrentOverlay().fullscreenVisible) << "the consent form is up";
    EXPECT_FALSE(run.ads->CurrentOverlay().pauseGame) << "a form does not pause the game";
    run.Until(1.5f);
    EXPECT_TRUE(StartScript::PrivacyButtonFlag);
    EXPECT_EQ(run.Count("info: A2 True"), 1);
    run.Until(3.0f);
    ASSERT_EQ(run.MenuLoads().size(), 1u);

    StartScript::CallShowPrivacyFlag = true;
    run.Frames(1);
    EXPECT_EQ(run.Count("info: CallShowPrivacyFlag 9000"), 1);
    EXPECT_EQ(run.Count("info: CallShowPrivacyFlag 9000aaaa"), 1);
    EXPECT_FALSE(StartScript::PrivacyButtonFlag) << "hidden while the flow runs";
    run.Frames(2);
    EXPECT_TRUE(run.ads->CurrentOverlay().fullscreenVisible) << "the form again";
    run.ads->Tap();
    run.Frames(2);
    EXPECT_TRUE(StartScript::PrivacyButtonFlag);
    // The tap answers the form before its own second is up, so the next menu load is measured from
    // the clock here.
    const float answered = Time::time;
    run.Until(answered + 1.2f);
    ASSERT_EQ(run.MenuLoads().size(), 2u);
    EXPECT_NEAR(run.MenuLoads()[1], answered + 1.01f, kSlack);

    EXPECT_EQ(run.script().initialisations(), 2);
    EXPECT_EQ(run.script().appStateSubscriptions(), 1);
    run.ads->OnForeground();
    run.Frames(1);
    EXPECT_EQ(run.Count("info: App State is Foreground"), 1);
}

// The same script reloads the menu at about 10.01 s when the player has stayed there. Here the
// player enters a level page at 7.5 s, and running to 12 s passes that moment.
TEST(StartScript, ALateAnswerNeverPullsThePlayerOutOfALevelPage) {
    StartFlow run("offline", "allowed:9");
    run.Until(7.5f);
    ASSERT_EQ(run.MenuLoads().size(), 1u);
    run.world.LoadScene("LevelSingle");
    run.Frames(1);
    run.Until(12.0f);
    EXPECT_EQ(run.MenuLoads().size(), 1u);
    EXPECT_EQ(run.world.activeScene(), "LevelSingle");
    EXPECT_EQ(run.Count("info: Start-up wait over on LevelSingle; the menu is not reloaded"), 1);
    EXPECT_LT(run.script().AdRequectDelayTime, 0) << "the answer still ends the hold";
}

TEST(StartScript, OneControllerForTheWholeRun) {
    StartFlow run("offline");
    run.Until(2.0f);
    // Loading Start again builds its scene a second time. The extra frames let the load happen and
    // the surplus controller go, and the single consent request shows that no second start-up ran.
    run.world.LoadScene("Start");
    run.Frames(3);
    int controllers = 0;
    run.world.ForEachUnordered([&](Object& o) { controllers += o.Get<StartScript>() != nullptr; });
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(run.CountContaining("consent information update requested"), 1);
}

TEST(StartScript, ChineseDeviceLanguagesSetTheLanguageFlag) {
    const char* old = getenv("LANGUAGE");
    // Copied because setenv may invalidate the text getenv returned; the old pointer is used later
    // only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    for (const auto& [locale, zh] : std::vector<std::pair<std::string, bool>>{
             {"zh_TW.UTF-8", true}, {"zh_SG", true}, {"zh_Hans", true}, {"de_DE", false}, {"ja_JP", false}}) {
        setenv("LANGUAGE", locale.c_str(), 1);
        // No frame is run, so the flag has to be set while the Start scene loads. The variable
        // must therefore be changed before this line.
        StartFlow run("offline");
        EXPECT_EQ(StartScript::LangZhFlag, zh) << locale;
    }
    if (old)
        setenv("LANGUAGE", saved.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

TEST(ConsentScript, ParsesModesAndRejectsTheRest) {
    std::string why;
    auto form = ParseConsentScript("form:2.5", why);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->outcome, ConsentScript::Outcome::Form);
    EXPECT_DOUBLE_EQ(form->seconds, 2.5);
    EXPECT_DOUBLE_EQ(ParseConsentScript("form", why)->seconds, 3.0) << "a form stays up 3 s by default";
    EXPECT_DOUBLE_EQ(ParseConsentScript("allowed", why)->seconds, 0.0);
    for (const char* bad : {"", "maybe", "allowed:", "allowed:-1", "allowed:x", "allowed:1e9", "never:2",
                            "denied:nan", "error:1s"}) {
        // Cleared each time, so that a reason left by the previous bad text cannot satisfy the
        // check.
        why.clear();
        EXPECT_FALSE(ParseConsentScript(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

}  // namespace
}  // namespace cubi
