// Local ads service: timing of loads in both modes, the placeholder cards, consent, and the promise that
// every handler runs from Pump and never inside the call that caused it.
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"

namespace cubi {
namespace {

// What a load handed back, once it arrived.
template <class Ad>
struct LoadResult {
    // Kept apart from ad and error so a test can tell a load that is still pending from one that
    // came back: a no-fill arrives with a null ad, a fill arrives with no error.
    bool arrived = false;
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    // The returned handler writes through this, so the LoadResult must stay in place and alive
    // until the Pump that delivers the answer.
    auto Callback() {
        return [this](std::shared_ptr<Ad> a, const std::optional<AdError>& e) {
            arrived = true;
            ad = std::move(a);
            error = e;
        };
    }
};

// Counts a full-screen ad's events in the order they came.
struct EventLog {
    std::vector<std::string> events;
    std::vector<AdError> failures;
    // The handlers point back into this log, so it has to outlive every Pump that may still report
    // on the ad.
    FullScreenContentEvents Handlers() {
        FullScreenContentEvents e;
        e.opened = [this] { events.push_back("opened"); };
        e.closed = [this] { events.push_back("closed"); };
        e.impressionRecorded = [this] { events.push_back("impression"); };
        e.clicked = [this] { events.push_back("clicked"); };
        // The currency is part of the entry, so one string comparison checks both the event and
        // its currency, as in "paid USD".
        e.paid = [this](const AdValue& v) { events.push_back("paid " + v.currencyCode); };
        // A failure goes into both lists: events keeps its place among the others, failures keeps
        // the code to check.
        e.failedToShow = [this](const AdError& err) {
            events.push_back("failed");
            failures.push_back(err);
        };
        return e;
    }
};

TEST(AdsService, ModesByName) {
    EXPECT_NE(MakeAdsService("offline"), nullptr);
    EXPECT_NE(MakeAdsService("fill"), nullptr);
    // An unknown or empty mode name yields a null service instead of falling back to one of the
    // two modes.
    EXPECT_EQ(MakeAdsService("online"), nullptr);
    EXPECT_EQ(MakeAdsService(""), nullptr);
}

TEST(AdsOffline, EveryLoadFailsWithNoFillAfterTheDelay) {
    test::LogCapture log;
    auto ads = MakeAdsService("offline");
    // The service knows the time only from Pump, so this sets the clock the loads below count
    // from. Their 0.2 s delay then ends at 10.2.
    ads->Pump(10.0);
    LoadResult<InterstitialAd> inter;
    LoadResult<AppOpenAd> open;
    ads->LoadInterstitial("inter-unit", AdRequest{}, inter.Callback());
    ads->LoadAppOpen("open-unit", AdRequest{}, open.Callback());
    auto banner = ads->CreateBanner("banner-unit", AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    std::optional<AdError> bannerError;
    BannerEvents be;
    be.loadFailed = [&](const AdError& e) { bannerError = e; };
    be.loaded = [] { ADD_FAILURE() << "offline banners never load"; };
    banner->SetEvents(be);
    banner->Load(AdRequest{});

    ads->Pump(10.19);
    EXPECT_FALSE(inter.arrived);
    EXPECT_FALSE(open.arrived);
    EXPECT_FALSE(bannerError);

    // The deadline itself counts as due: nothing had arrived at 10.19, and everything arrives at
    // exactly 10.0 + 0.2.
    ads->Pump(10.2);
    ASSERT_TRUE(inter.arrived);
    ASSERT_TRUE(open.arrived);
    ASSERT_TRUE(bannerError);
    EXPECT_EQ(inter.ad, nullptr);
    EXPECT_EQ(open.ad, nullptr);
    for (const AdError& e : {*inter.error, *open.error, *bannerError}) {
        EXPECT_EQ(e.code, AdError::kNoFill);
        EXPECT_FALSE(e.message.empty());
    }
    EXPECT_FALSE(banner->IsLoaded());
    EXPECT_FALSE(ads->CurrentOverlay().bannerVisible);
    // Having no ad to give is an ordinary outcome offline, so it is logged as information and
    // leaves the error log empty.
    EXPECT_TRUE(log.Errors().empty());
    int failureLines = 0;
    // Each matching line adds one, and the three loads (interstitial, app open, banner) must each
    // leave exactly one.
    for (const auto& l : log.Infos()) failureLines += l.find("failed to load") != std::string::npos;
    EXPECT_EQ(failureLines, 3);
}

TEST(AdsOffline, ConsentIsNotRequired) {
    auto ads = MakeAdsService("offline");
    std::vector<std::string> calls;
    ads->RequestConsentInfoUpdate(ConsentRequestParameters{}, [&](const std::optional<AdError>& e) {
        calls.push_back(e ? "update error" : "update ok");
        // Asked for from inside a handler, so its answer is queued for a later Pump and is not
        // part of the one now running.
        ads->LoadAndShowConsentFormIfRequired(
            [&](const std::optional<AdError>& fe) { calls.push_back(fe ? "form error" : "form ok"); });
    });
    ads->Pump(0.0);
    EXPECT_EQ(calls, std::vector<std::string>{"update ok"});
    EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ads->CanRequestAds());
    EXPECT_FALSE(ads->IsPrivacyOptionsRequired());
    // The time is the same as before. A further call to Pump is enough to deliver the form's
    // answer; the clock need not advance.
    ads->Pump(0.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"update ok", "form ok"}));
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);

    std::optional<AdError> privacyError;
    ads->ShowPrivacyOptionsForm([&](const std::optional<AdError>& e) { privacyError = e; });
    ads->Pump(0.1);
    ASSERT_TRUE(privacyError);
    // With consent not required there is no privacy form to open, so the request answers with an
    // error instead of staying silent.
    EXPECT_EQ(privacyError->code, AdError::kFormUnavailable);
}

TEST(AdsService, HandlersRunOnlyFromPumpAndNeverInTheCallThatCausedThem) {
    for (const char* mode : {"offline", "fill"}) {
        SCOPED_TRACE(mode);
        auto ads = MakeAdsService(mode);
        int inits = 0, consent = 0, states = 0;
        ads->SubscribeAppStateChanged([&](AppState) { ++states; });
        ads->Initialize([&] {
            ++inits;
            ads->Initialize([&] { ++inits; });  // started from a handler: due now, but next Pump
        });
        ads->RequestConsentInfoUpdate(ConsentRequestParameters{},
                                      [&](const std::optional<AdError>&) { ++consent; });
        ads->OnForeground();
        // One sum covers all three kinds of handler: the calls above have only queued their work,
        // the app state change included.
        EXPECT_EQ(inits + consent + states, 0);
        ads->Pump(1.0);
        EXPECT_EQ(inits, 1);
        EXPECT_EQ(consent, 1);
        EXPECT_EQ(states, 1);
        // Pumping the same 1.0 again shows that the nested Initialize waited for a new Pump call
        // and not for time to pass.
        ads->Pump(1.0);
        EXPECT_EQ(inits, 2);
    }
}

TEST(AdsService, AppStateReachesSubscribersUntilTheyLeave) {
    auto ads = MakeAdsService("offline");
    std::vector<AppState> seen;
    int id = ads->SubscribeAppStateChanged([&](AppState s) { seen.push_back(s); });
    ads->OnBackground();
    ads->OnForeground();
    ads->Pump(0.0);
    // Both changes were queued before a single Pump, which hands them over in the order they
    // happened.
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_STREQ(AppStateName(AppState::Foreground), "Foreground");
    ads->UnsubscribeAppStateChanged(id);
    ads->OnForeground();
    ads->Pump(0.1);
    // The count stays at two because the foreground change came after the subscriber had left.
    EXPECT_EQ(seen.size(), 2u);
}

// Each test gets a fresh fixture and with it a fresh filling service, so clocks, cards and consent
// never carry over from one test to another.
class AdsFillTest : public ::testing::Test {
  protected:
    // Loads an interstitial requested at t and delivered 0.5 s later.
    std::shared_ptr<InterstitialAd> LoadInterstitialAt(double t) {
        // Moves the clock to t first, since the fill delay is counted from the last pumped time.
        // On return the clock stands at t + 0.5, and a following Show counts from there.
        ads->Pump(t);
        LoadResult<InterstitialAd> r;
        ads->LoadInterstitial("inter-unit", AdRequest{}, r.Callback());
        ads->Pump(t + 0.49);
        EXPECT_FALSE(r.arrived) << "filled too early";
        ads->Pump(t + 0.5);
        EXPECT_TRUE(r.arrived);
        EXPECT_FALSE(r.error);
        // The callback points into the local r, so the answer has to be in before this returns. If
        // no ad came the result is null, which callers check with an ASSERT.
        return r.ad;
    }
    std::unique_ptr<AdsService> ads = MakeAdsService("fill");
};

TEST_F(AdsFillTest, InterstitialFillsAndItsCardClosesAfterThreeSeconds) {
    auto ad = LoadInterstitialAt(1.0);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_FALSE(ad->ResponseInfo().empty());
    EventLog events;
    ad->SetEvents(events.Handlers());

    ads->SetPauseDuringFullscreenAds(true);
    // The card goes up inside the call itself, while the events it causes are held back. That is
    // why the overlay can be checked here before any Pump.
    ad->Show();
    AdOverlay overlay = ads->CurrentOverlay();
    EXPECT_TRUE(overlay.fullscreenVisible);
    EXPECT_TRUE(overlay.pauseGame);
    EXPECT_NE(overlay.fullscreenLabel.find("Interstitial"), std::string::npos) << overlay.fullscreenLabel;
    EXPECT_TRUE(events.events.empty()) << "events wait for Pump";
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    ads->Pump(1.6);
    // One Pump delivers all three queued events, in this order.
    EXPECT_EQ(events.events, (std::vector<std::string>{"opened", "impression", "paid USD"}));
    ads->Pump(4.49);
    EXPECT_TRUE(ads->CurrentOverlay().fullscreenVisible);
    ads->Pump(4.5);  // three seconds after Show, which came after the Pump at 1.5
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);
    EXPECT_EQ(events.events.back(), "closed");

    // Showing a spent ad puts up no card and reports kNotReady through the failure handler, again
    // only at the next Pump.
    ad->Show();
    ads->Pump(4.6);
    EXPECT_EQ(events.events.back(), "failed");
    EXPECT_EQ(events.failures.back().code, AdError::kNotReady);
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);
}

TEST_F(AdsFillTest, TapClosesTheCardAtOnceAndReportsAtTheNextPump) {
    auto ad = LoadInterstitialAt(0.0);
    ASSERT_NE(ad, nullptr);
    EventLog events;
    ad->SetEvents(events.Handlers());
    // The return value tells whether a card took the tap, so false means the tap is free for
    // something else.
    EXPECT_FALSE(ads->Tap()) << "no card to take the tap";
    ad->Show();
    ads->Pump(1.0);
    EXPECT_TRUE(ads->Tap());
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);
    // The card is already gone from the overlay, but the last logged event is still from the
    // earlier Pump.
    EXPECT_EQ(events.events.back(), "paid USD") << "closed waits for Pump";
    ads->Pump(1.1);
    EXPECT_EQ(events.events.back(), "closed");
    ads->Pump(10.0);  // the card's own timer must not close it a second time
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(), "closed"), 1);
}

TEST_F(AdsFillTest, OneCardAtATimeAndDestroyedAdsFallSilent) {
    auto first = LoadInterstitialAt(0.0);
    auto second = LoadInterstitialAt(1.0);
    ASSERT_TRUE(first && second);
    EventLog a, b;
    first->SetEvents(a.Handlers());
    second->SetEvents(b.Handlers());
    // The clock stands at 1.5 after the second load, so this card would close by itself at 4.5.
    first->Show();
    second->Show();
    ads->Pump(2.0);
    ASSERT_EQ(b.failures.size(), 1u);
    EXPECT_EQ(b.failures[0].code, AdError::kAlreadyShowing);
    EXPECT_TRUE(second->CanShowAd()) << "a refused show leaves the ad ready";

    // Destroying the ad takes its card down at once and drops the pending close. Pumping to 9.0,
    // well past 4.5, must therefore log no "closed".
    first->Destroy();
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);
    ads->Pump(9.0);
    EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "closed"), 0);
    EXPECT_FALSE(first->CanShowAd());
    first->Show();
    ads->Pump(9.1);
    // The list is unchanged, without even a "failed" entry: unlike a spent ad, a destroyed one
    // reports nothing when shown.
    EXPECT_EQ(a.events, (std::vector<std::string>{"opened", "impression", "paid USD"}));
}

TEST_F(AdsFillTest, AppOpenAdExpires) {
    ads->Pump(2.0);
    LoadResult<AppOpenAd> r;
    ads->LoadAppOpen("open-unit", AdRequest{}, r.Callback());
    ads->Pump(2.5);
    ASSERT_TRUE(r.ad);
    // The four hours run from delivery at 2.5, not from the request at 2.0, giving 2.5 + 14400 =
    // 14402.5.
    EXPECT_DOUBLE_EQ(r.ad->ExpiresAt(), 2.5 + 4 * 3600);
    ads->Pump(r.ad->ExpiresAt() - 1);
    EXPECT_TRUE(r.ad->CanShowAd());
    // The expiry moment itself is already too late: the ad can show at 14401.5 but not at 14402.5.
    ads->Pump(r.ad->ExpiresAt());
    EXPECT_FALSE(r.ad->CanShowAd());
    EventLog events;
    r.ad->SetEvents(events.Handlers());
    r.ad->Show();
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);
    ads->Pump(r.ad->ExpiresAt() + 1);
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0].code, AdError::kExpired);
}

TEST_F(AdsFillTest, BannerStripShowsOnceLoaded) {
    ads->Pump(0.0);
    auto banner = ads->CreateBanner("banner-unit", AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    int loaded = 0;
    BannerEvents be;
    be.loaded = [&] { ++loaded; };
    banner->SetEvents(be);
    banner->Load(AdRequest{});
    ads->Pump(0.3);
    banner->Load(AdRequest{});  // a reload replaces the answer still on its way
    // The first load would have been due now, at 0.0 + 0.5. The reload at 0.3 moved the answer to
    // 0.8, and loaded must end at one, not two.
    ads->Pump(0.5);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ads->CurrentOverlay().bannerVisible);
    ads->Pump(0.8);
    EXPECT_EQ(loaded, 1);
    AdOverlay overlay = ads->CurrentOverlay();
    EXPECT_TRUE(overlay.bannerVisible);
    EXPECT_EQ(overlay.bannerPosition, AdPosition::Bottom);
    EXPECT_TRUE(overlay.bannerSize.fullWidthAdaptive);
    EXPECT_FALSE(overlay.bannerLabel.empty());

    banner->Hide();
    EXPECT_FALSE(ads->CurrentOverlay().bannerVisible);
    // Hiding keeps the loaded ad, so showing the strip again needs no new load. Destroy below
    // drops the ad as well.
    banner->Show();
    EXPECT_TRUE(ads->CurrentOverlay().bannerVisible);
    banner->Destroy();
    EXPECT_FALSE(ads->CurrentOverlay().bannerVisible);
    EXPECT_FALSE(banner->IsLoaded());
}

TEST_F(AdsFillTest, ConsentFormAsksOnceAndAgainAfterReset) {
    std::vector<std::string> calls;
    auto onForm = [&](const std::optional<AdError>& e) { calls.push_back(e ? "form error" : "form ok"); };
    // Start-up asks twice in a row; both askers get the one form's answer.
    for (int i = 0; i < 2; ++i)
        ads->RequestConsentInfoUpdate(ConsentRequestParameters{}, [&](const std::optional<AdError>&) {
            ads->LoadAndShowConsentFormIfRequired(onForm);
        });
    // This Pump answers both updates, and their handlers ask for the form while it runs. The card
    // is up when it returns, and its three seconds count from 0.0.
    ads->Pump(0.0);
    EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(ads->CanRequestAds());
    EXPECT_TRUE(ads->IsPrivacyOptionsRequired());
    AdOverlay overlay = ads->CurrentOverlay();
    EXPECT_TRUE(overlay.fullscreenVisible);
    EXPECT_NE(overlay.fullscreenLabel.find("consent"), std::string::npos) << overlay.fullscreenLabel;

    ads->Pump(2.9);
    EXPECT_TRUE(calls.empty());
    ads->Pump(3.0);
    // A single card closing answers both waiting callers, hence two entries from one form.
    EXPECT_EQ(calls, (std::vector<std::string>{"form ok", "form ok"}));
    EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(ads->CanRequestAds());

    // Consent given is kept: the next update asks for no form.
    ads->RequestConsentInfoUpdate(ConsentRequestParameters{}, [&](const std::optional<AdError>&) {
        ads->LoadAndShowConsentFormIfRequired(onForm);
    });
    ads->Pump(3.1);
    // Two Pumps are needed: the one at 3.1 answers the update, whose handler queues the form
    // request's answer, and this one delivers it as the third entry.
    ads->Pump(3.2);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(ads->CurrentOverlay().fullscreenVisible);

    // Forgets the consent obtained above, so the update that follows finds a form required again.
    ads->ResetConsent();
    EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Unknown);
    ads->RequestConsentInfoUpdate(ConsentRequestParameters{}, [&](const std::optional<AdError>&) {
        ads->LoadAndShowConsentFormIfRequired(onForm);
    });
    ads->Pump(4.0);
    EXPECT_TRUE(ads->CurrentOverlay().fullscreenVisible);
    // A tap closes the consent card just as it does an ad's, and counts as consent given. The
    // answer itself waits for the Pump at 4.1.
    EXPECT_TRUE(ads->Tap());
    ads->Pump(4.1);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(ads->CanRequestAds());
}

TEST(AdsService, DroppingTheServiceInsideAHandlerStopsDelivery) {
    auto ads = MakeAdsService("offline");
    int later = 0;
    // The handler destroys the service whose Pump is running, so Pump must not touch the service's
    // members once a handler returns without knowing it still exists. The second handler, due in
    // the same Pump, is dropped.
    ads->Initialize([&] { ads.reset(); });
    ads->Initialize([&] { ++later; });
    ads->Pump(0.0);
    EXPECT_EQ(ads, nullptr);
    EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace cubi

namespace cubi {
namespace {

// Each scripted consent outcome: when the update answers, what it answers, whether a form shows and
// what the service says afterwards.
TEST(AdsConsentScript, EachOutcomeAnswersAsScripted) {
    using O = ConsentScript::Outcome;
    struct Case {
        ConsentScript script;
        double answerAt;  // -1: never
        bool updateError, formShown, canRequest, privacyRequired;
    };
    // Denied and Error both end without ads but differ in how: a denial is a successful update,
    // while only Error hands the update handler an error.
    const std::vector<Case> cases = {
        {{O::Allowed, 0}, 0.0, false, false, true, false}, {{O::Allowed, 2}, 2.0, false, false, true, false},
        {{O::Denied, 1}, 1.0, false, false, false, false}, {{O::Error, 0.5}, 0.5, true, false, false, false},
        {{O::Form, 1.5}, 1.5, false, true, true, true},    {{O::Never, 0}, -1.0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.script.outcome));
        auto ads = MakeAdsService("offline", c.script);
        std::optional<double> answered;
        bool updateError = false, formSeen = false;
        double now = 0.0;
        ads->Pump(now);
        // The handlers capture now by reference, so answered records the time of the Pump that ran
        // them. An error ends the chain here; otherwise the form request's answer ends it.
        ads->RequestConsentInfoUpdate(ConsentRequestParameters{}, [&](const std::optional<AdError>& e) {
            updateError = e.has_value();
            if (e) {
                answered = now;
                return;
            }
            ads->LoadAndShowConsentFormIfRequired([&](const std::optional<AdError>& fe) {
                EXPECT_FALSE(fe);
                answered = now;
            });
        });
        // Steps of 0.05 s up to 5 s, past the longest scripted delay of 2 s. The loop stops at the
        // first answer, so the state checked below is the one right after it.
        for (; now < 5.0 && !answered; now += 0.05) {
            ads->Pump(now);
            // Collected over all steps, because the card may be gone again by the time the answer
            // arrives.
            formSeen |= ads->CurrentOverlay().fullscreenVisible;
        }
        // No answer within the whole loop is the expected result here, and the status must not
        // have moved. The checks below need an answer, so they are skipped.
        if (c.answerAt < 0) {
            EXPECT_FALSE(answered);
            EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Unknown);
            continue;
        }
        ASSERT_TRUE(answered);
        // The slack covers two steps. With Allowed and no delay the update answers at 0.0 and the
        // form request at 0.05; adding up 0.05 can also overshoot or just miss a deadline, costing
        // one more step.
        EXPECT_NEAR(*answered, c.answerAt, 0.11);
        EXPECT_EQ(updateError, c.updateError);
        EXPECT_EQ(formSeen, c.formShown);
        EXPECT_EQ(ads->CanRequestAds(), c.canRequest);
        EXPECT_EQ(ads->IsPrivacyOptionsRequired(), c.privacyRequired);
        EXPECT_FALSE(ads->CurrentOverlay().pauseGame) << "a consent form never pauses the game";
    }
}

}  // namespace
}  // namespace cubi
