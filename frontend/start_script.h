// The start controller: created once in the start scene and kept for the whole run. It runs the privacy
// consent flow, initialises the ads service, loads the menu when the start-up wait runs out, and owns
// every ad object, working the one-shot request flags other scenes raise, one per frame.
//
// Its class-level state (the ad unit identifiers, the start-up wait and the request flags) is shared with
// the other scenes, which never touch the ads service themselves.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/services/ads.h"

namespace cubi {

class StartScript : public Behaviour {
  public:
    static std::string AD_BANNER_ID;
    static std::string AD_INTER_ID;
    static std::string AD_OPEN_ID;
    static std::string APP_ID;
    static float StartTimeOrg;  // full length of the start-up wait, seconds
    static float StartTime;     // remaining start-up wait; "Menu" loads at 0 or below
    static bool LangZhFlag;
    static bool PrivacyButtonFlag;
    static bool CallShowPrivacyFlag;
    static bool BannerViewReloadFlag;
    static bool BannerViewCloseFlag;
    static bool InterstitialShowFlag;
    static bool InterstitialReloadFlag;

    // Ad steps; 0 is idle, ready to take the next request flag.
    static constexpr int kStepIdle = 0;
    static constexpr int kStepInterstitialShow = 2000;
    static constexpr int kStepInterstitialReload = 2100;
    static constexpr int kStepInterstitialLoad = 2101;
    static constexpr int kStepBannerReload = 3100;
    static constexpr int kStepBannerLoad = 3101;
    static constexpr int kStepBannerClose = 3200;
    static constexpr int kStepPrivacy = 9000;

    // Seconds of hold on all ad work; -1 once the consent flow has ended.
    float AdRequectDelayTime = 30.0f;
    // Countdown to the next app-open ad request; counts only once the hold is over.
    float ReqOpenAdTime = -1.0f;
    int StepCount = kStepIdle;
    float StepTime = 0.0f;

    // The ad objects. A destroyed one stays here until a newly loaded one replaces it.
    std::shared_ptr<AppOpenAd> appOpenAd;
    std::shared_ptr<BannerAd> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;

    // ads: the service to drive; null takes the program's (CurrentAdsService()) at creation.
    explicit StartScript(AdsService* ads = nullptr);
    ~StartScript() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnAppStateChanged(AppState state);

    // How many times this controller subscribed to application state changes (once at most) and
    // initialised the service; for tests and the log.
    int appStateSubscriptions() const { return appStateSubscriptions_; }
    int initialisations() const { return initialisations_; }

  private:
    void ConsentFlow();
    void OnConsentInfoUpdated(int flow, const std::optional<AdError>& error);
    void OnConsentFormDone(int flow, const std::optional<AdError>& error);
    void AdsInit();
    void MenuWaitOver();
    bool TakeFlag();
    void WorkStep();

    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void RequestBannerAd();
    void DestroyInterstitialAd();
    void DestroyBannerAd();

    AdsService* ads_;
    // Handlers hold this weakly: the service may answer after the controller was destroyed.
    std::shared_ptr<StartScript*> self_;
    int flow_ = 0;           // serial of the consent flow running; answers of older flows are ignored
    bool flowEnded_ = true;  // the current flow has had its answer
    int appStateSubscription_ = 0;
    int appStateSubscriptions_ = 0;
    int initialisations_ = 0;
    bool duplicate_ = false;  // a second start controller, removed at once

    static StartScript* instance_;
};

}  // namespace cubi
