// The start controller's consent flow, start-up wait, ad steps and ad event logging.
//
// The ads service calls every handler from its Pump between frames, on the main thread, so handlers may
// write this controller's state directly. Each handler holds the controller weakly and checks that the
// consent flow it answers is still the current one, so a late or repeated answer changes nothing.
#include "frontend/start_script.h"

#include <fmt/core.h>

#include <utility>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

// Set by the first Awake that runs and cleared when that same controller is destroyed.
StartScript* StartScript::instance_ = nullptr;

namespace {

// The scenes the start-up wait may load the menu over: anywhere else a player has moved on.
bool MenuMayReplace(const std::string& scene) {
    return scene == "Start" || scene == "Menu";
}

}  // namespace

// self_ is a small shared box around the raw pointer. Handlers keep a weak reference to the box,
// so a pending answer neither keeps the controller alive nor reaches it after destruction.
StartScript::StartScript(AdsService* ads)
    : ads_(ads ? ads : CurrentAdsService()), self_(std::make_shared<StartScript*>(this)) {}

// A handler that has locked the box can keep it alive past this destructor. Emptying it first
// makes the second test in each handler, *self, fail as well.
StartScript::~StartScript() {
    *self_ = nullptr;
    if (ads_ && appStateSubscription_ != 0) ads_->UnsubscribeAppStateChanged(appStateSubscription_);
    // A duplicate being destroyed must leave the pointer to the running controller alone.
    if (instance_ == this) instance_ = nullptr;
}

void StartScript::Awake() {
    // One controller for the whole run: loading the start scene again must not start a second flow.
    if (instance_ && instance_ != this) {
        // Start tests this flag, so a duplicate whose Start is still called begins no consent
        // flow.
        duplicate_ = true;
        enabled = false;
        Log::Info("StartScript already runs; the new one is removed");
        Destroy(owner());
        return;
    }
    instance_ = this;
    World::Current().DontDestroyOnLoad(owner());
    LangZhFlag = false;
    const std::string language = SystemLanguageName();
    if (language == "ChineseTraditional" || language == "ChineseSimplified") LangZhFlag = true;
}

void StartScript::Start() {
    if (duplicate_) return;
    if (ads_)
        ads_->SetPauseDuringFullscreenAds(true);
    else
        Log::Error("StartScript: no ads service; the consent flow cannot run");
    PrivacyButtonFlag = false;
    ConsentFlow();
    // Counts only after the hold. If the consent flow never answers, the 30 seconds of hold pass
    // first and the request goes out after about 36 seconds; a flow that ends the hold early
    // brings it forward.
    ReqOpenAdTime = 6.1f;
}

void StartScript::ConsentFlow() {
    PrivacyButtonFlag = false;
    if (!ads_) return;
    // Each flow takes a new serial, and its handlers carry a copy. If flow 1 is still waiting when
    // the privacy step starts flow 2, the late answer arrives with 1, does not match flow_ and is
    // dropped.
    const int flow = ++flow_;
    flowEnded_ = false;
    std::weak_ptr<StartScript*> weak = self_;
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    ads_->RequestConsentInfoUpdate(params, [weak, flow](const std::optional<AdError>& error) {
        if (auto self = weak.lock(); self && *self) (*self)->OnConsentInfoUpdated(flow, error);
    });
}

void StartScript::OnConsentInfoUpdated(int flow, const std::optional<AdError>& error) {
    // The serial drops answers to an older flow; flowEnded_ drops further answers to this one
    // after it has finished.
    if (flow != flow_ || flowEnded_) return;
    if (error) {
        flowEnded_ = true;
        Log::Error(error->ToString());
        // A value not above 0 switches off the hold test in Update, so ad work can begin with the
        // next Update. StartTime is left alone here, so the menu still comes when the ordinary
        // wait runs out.
        AdRequectDelayTime = -1.0f;
        Log::Info("6666 " + error->ToString());
        AdsInit();
        PrivacyButtonFlag = false;
        return;
    }
    std::weak_ptr<StartScript*> weak = self_;
    ads_->LoadAndShowConsentFormIfRequired([weak, flow](const std::optional<AdError>& formError) {
        if (auto self = weak.lock(); self && *self) (*self)->OnConsentFormDone(flow, formError);
    });
}

void StartScript::OnConsentFormDone(int flow, const std::optional<AdError>& error) {
    if (flow != flow_ || flowEnded_) return;
    flowEnded_ = true;
    if (error) {
        AdRequectDelayTime = -1.0f;
        Log::Info("A1 " + error->ToString());
        AdsInit();
        PrivacyButtonFlag = false;
        return;
    }
    // Ads not allowed: the hold and the start-up wait run out on their own.
    if (!ads_->CanRequestAds()) return;
    AdRequectDelayTime = -1.0f;
    // Sets the remaining wait to about a second, whatever was left of it. A wait that had already
    // run out starts again, so a privacy request made from the menu ends in the menu being loaded
    // once more.
    StartTime = 1.01f;
    AdsInit();
    PrivacyButtonFlag = ads_->IsPrivacyOptionsRequired();
    Log::Info(std::string("A2 ") + (PrivacyButtonFlag ? "True" : "False"));
}

// Runs at the end of each flow that gets as far as ads, so Initialize can be called again after a
// privacy request, while the subscription below is made once.
void StartScript::AdsInit() {
    ++initialisations_;
    ads_->Initialize([] {});
    // One subscription for the controller's life: a second would answer every return to the
    // foreground twice.
    if (appStateSubscription_ != 0) return;
    // Zero in appStateSubscription_ stands for no subscription; the destructor relies on the same
    // meaning when it unsubscribes.
    std::weak_ptr<StartScript*> weak = self_;
    appStateSubscription_ = ads_->SubscribeAppStateChanged([weak](AppState state) {
        if (auto self = weak.lock(); self && *self) (*self)->OnAppStateChanged(state);
    });
    ++appStateSubscriptions_;
}

// The order matters. The start-up wait is counted before the hold is tested, so the menu loads
// even while ads are held back. After the hold come the app-open countdown, the taking of a flag
// and the work on the current step.
void StartScript::Update() {
    const float dt = Time::deltaTime;
    if (StartTime > 0) {
        StartTime -= dt;
        if (StartTime <= 0) MenuWaitOver();
    }
    if (AdRequectDelayTime > 0) {
        AdRequectDelayTime -= dt;
        // Also returns on the frame in which the hold reaches 0, so ad work starts one frame
        // later. Request flags raised during the hold are not lost: they stay set until TakeFlag
        // reaches them.
        return;
    }
    if (ReqOpenAdTime > 0) {
        ReqOpenAdTime -= dt;
        if (ReqOpenAdTime <= 0) RequestAndLoadAppOpenAd();
    }
    // Taken before WorkStep, so a request starts in the frame that picks it up. While a step is in
    // progress no flag is taken.
    if (StepCount == kStepIdle) TakeFlag();
    if (StepTime >= 0) StepTime -= dt;
    WorkStep();
}

void StartScript::MenuWaitOver() {
    World& world = World::Current();
    const std::string& scene = world.activeScene();
    // A consent flow that ends late must not pull a player out of a level page or a level; and a load
    // the player asked for this frame goes first.
    if (!MenuMayReplace(scene) || world.loadPending()) {
        // Giving up is final for this wait: StartTime is at or below 0, so Update does not call
        // again until it is set anew.
        Log::Info("Start-up wait over on " + scene + "; the menu is not reloaded");
        return;
    }
    LoadScene("Menu");
}

// Takes the first raised flag in the table's order and leaves the others for later frames. With a
// show and a banner close both raised, the show is worked in this frame and the close in the next.
// A show also precedes a reload, so it can use the ad already loaded before the reload destroys
// it.
bool StartScript::TakeFlag() {
    struct Entry {
        bool* flag;
        int step;
    };
    const Entry order[] = {
        {&InterstitialShowFlag, kStepInterstitialShow}, {&InterstitialReloadFlag, kStepInterstitialReload},
        {&BannerViewReloadFlag, kStepBannerReload},     {&BannerViewCloseFlag, kStepBannerClose},
        {&CallShowPrivacyFlag, kStepPrivacy},
    };
    for (const Entry& e : order) {
        if (!*e.flag) continue;
        *e.flag = false;
        StepCount = e.step;
        if (e.step == kStepPrivacy) Log::Info("CallShowPrivacyFlag 9000");
        return true;
    }
    return false;
}

// Works one step per frame. A reload is split in two: the first step sets StepTime to 0.1 and
// moves on, and the load step waits until Update has counted it down. At 0.04 seconds a frame
// StepTime goes 0.06, 0.02, -0.02, and the load runs on the third frame after the reload.
void StartScript::WorkStep() {
    const bool waiting = StepTime > 0;
    switch (StepCount) {
        case kStepInterstitialShow:
            StepCount = kStepIdle;
            ShowInterstitialAd();
            break;
        case kStepInterstitialReload:
            StepTime = 0.1f;
            StepCount = kStepInterstitialLoad;
            DestroyInterstitialAd();
            Log::Info("Reload  Interstitial ");
            break;
        case kStepInterstitialLoad:
            if (waiting) break;
            StepCount = kStepIdle;
            RequestAndLoadInterstitialAd();
            break;
        // Unlike the interstitial's reload, this leaves the old banner in place during the pause;
        // RequestBannerAd destroys it just before creating the new one.
        case kStepBannerReload:
            StepTime = 0.1f;
            StepCount = kStepBannerLoad;
            break;
        case kStepBannerLoad:
            if (waiting) break;
            StepCount = kStepIdle;
            RequestBannerAd();
            break;
        case kStepBannerClose:
            DestroyBannerAd();
            StepCount = kStepIdle;
            break;
        case kStepPrivacy:
            Log::Info("CallShowPrivacyFlag 9000aaaa");
            StepCount = kStepIdle;
            // The reset comes before the new flow; the other way round it would clear the state
            // that flow is asking about.
            if (ads_) ads_->ResetConsent();
            ConsentFlow();
            break;
        default:
            break;
    }
}

// Coming back to the foreground drops the interstitial and the banner and does not reload them
// here; they return when a scene raises their reload flags.
void StartScript::OnAppStateChanged(AppState state) {
    Log::Info(std::string("App State is ") + AppStateName(state));
    if (state != AppState::Foreground) return;
    DestroyInterstitialAd();
    DestroyBannerAd();
    ShowAppOpenAd();
    // Set whether or not an ad could be shown, so a return with none ready still leads to a new
    // request.
    ReqOpenAdTime = 8.0f;
}

void StartScript::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void StartScript::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

// Loads one app-open ad to keep for the next return to the foreground. A failed load is only
// logged, with no retry from here; the next request comes from the countdown that
// OnAppStateChanged sets.
void StartScript::RequestAndLoadAppOpenAd() {
    if (!ads_) return;
    Log::Info("Requesting App Open ad.");
    std::weak_ptr<StartScript*> weak = self_;
    ads_->LoadAppOpen(
        AD_OPEN_ID, AdRequest{}, [weak](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
            auto self = weak.lock();
            if (!self || !*self) return;
            StartScript& s = **self;
            if (error) {
                Log::Error("App open ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                Log::Error(
                    "Unexpected error: App open ad load event fired with  null ad and null "
                    "error.");
                return;
            }
            Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
            s.appOpenAd = ad;
            FullScreenContentEvents events;
            events.paid = [](const AdValue& v) {
                Log::Info(fmt::format("App open ad paid {0} {1}.", v.valueMicros, v.currencyCode));
            };
            events.impressionRecorded = [] { Log::Info("App open ad recorded an impression."); };
            events.clicked = [] { Log::Info("App open ad was clicked."); };
            events.opened = [] { Log::Info("App open ad full screen content opened."); };
            // Closing the ad requests its successor at once, without waiting for the countdown.
            events.closed = [weak] {
                Log::Info("App open ad full screen content closed.");
                if (auto again = weak.lock(); again && *again) (*again)->RequestAndLoadAppOpenAd();
            };
            events.failedToShow = [](const AdError& e) {
                Log::Error("App open ad failed to open full screen content with error : " + e.ToString());
            };
            ad->SetEvents(std::move(events));
        });
}

void StartScript::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    appOpenAd->Show();
}

void StartScript::RequestAndLoadInterstitialAd() {
    if (!ads_) return;
    // After a reload step the old ad has already been destroyed but is still held, so this calls
    // Destroy on it a second time.
    DestroyInterstitialAd();
    std::weak_ptr<StartScript*> weak = self_;
    ads_->LoadInterstitial(
        AD_INTER_ID, AdRequest{},
        [weak](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
            auto self = weak.lock();
            if (!self || !*self) return;
            if (error) {
                Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo());
            (*self)->interstitialAd = ad;
            FullScreenContentEvents events;
            events.paid = [](const AdValue& v) {
                Log::Info(fmt::format("Interstitial ad paid {0} {1}.", v.valueMicros, v.currencyCode));
            };
            events.impressionRecorded = [] { Log::Info("Interstitial ad recorded an impression."); };
            events.clicked = [] { Log::Info("Interstitial ad was clicked."); };
            events.opened = [] { Log::Info("Interstitial ad full screen content opened."); };
            // Only logs, unlike the app-open ad: the next interstitial waits for
            // InterstitialReloadFlag.
            events.closed = [] { Log::Info("Interstitial ad full screen content closed."); };
            events.failedToShow = [](const AdError& e) {
                Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
            };
            ad->SetEvents(std::move(events));
        });
}

void StartScript::ShowInterstitialAd() {
    // Not loaded or not ready: nothing to show and nothing worth a line.
    if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void StartScript::RequestBannerAd() {
    if (!ads_) return;
    // Must come before the assignment below, which replaces the controller's pointer to the old
    // banner.
    DestroyBannerAd();
    bannerView = ads_->CreateBanner(AD_BANNER_ID, AdSize::AnchoredAdaptiveFullWidth(), AdPosition::Bottom);
    BannerEvents events;
    // The banner keeps its handlers, so a strong pointer captured in one of them would make the
    // banner hold itself alive.
    std::weak_ptr<BannerAd> banner = bannerView;
    events.loaded = [banner] {
        if (auto b = banner.lock())
            Log::Info("Banner view loaded an ad with response : " + b->ResponseInfo());
    };
    events.loadFailed = [](const AdError& e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
    };
    events.paid = [](const AdValue& v) {
        Log::Info(fmt::format("Banner view paid {0} {1}.", v.valueMicros, v.currencyCode));
    };
    events.impressionRecorded = [] { Log::Info("Banner view recorded an impression."); };
    events.clicked = [] { Log::Info("Banner view was clicked."); };
    events.opened = [] { Log::Info("Banner view full screen content opened."); };
    events.closed = [] { Log::Info("Banner view full screen content closed."); };
    // Handlers are attached before Load, so that an early answer finds them in place.
    bannerView->SetEvents(std::move(events));
    bannerView->Load(AdRequest{});
}

}  // namespace cubi
