// The advertising and privacy-consent service the start controller drives: consent update, form, status
// and reset; initialisation; application state notifications; banner, interstitial and app-open ads with
// their load, show, destroy and event callbacks.
//
// Every callback and event handler is called from Pump(), which the engine calls once per frame between
// frames, so handlers run on the main thread and never in the middle of a caller's own call. Work started
// from inside a handler is delivered at a later Pump. Time enters only through Pump, so a run with the
// same Pump times is the same run. All calls are main-thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cubi {

struct AdError {
    // Codes of the errors this service reports.
    static constexpr int kInternal = 0;
    static constexpr int kNoFill = 3;
    static constexpr int kNotReady = 4;         // shown before it loaded, or shown a second time
    static constexpr int kAlreadyShowing = 5;   // another full-screen card is up
    static constexpr int kExpired = 6;          // an app-open ad kept past its lifetime
    static constexpr int kFormUnavailable = 7;  // no privacy options form applies

    int code = kInternal;
    std::string domain;
    std::string message;  // the error's text, as written to the log
    // "code 3 (domain): message"
    std::string ToString() const;
};

// Completion of consent operations: no value means success (or, for forms, that none was needed).
using ConsentCallback = std::function<void(const std::optional<AdError>& error)>;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// The values are the ones the start controller's log and checks use.
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);  // "Background" / "Foreground"

// An ad request; the game sends empty ones.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// Revenue reported by a paid event.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 320;  // density-independent pixels; ignored when fullWidthAdaptive
    int height = 50;
    bool fullWidthAdaptive = false;
    // Anchored adaptive size for the current orientation at the full width of the screen.
    static AdSize AnchoredAdaptiveFullWidth() { return {0, 50, true}; }
};

// Handlers of a full-screen ad; any may be left empty.
struct FullScreenContentEvents {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToShow;
};

// An interstitial or app-open ad that has loaded. One ad shows once. After Destroy() it shows nothing
// and raises no more events; the object stays valid for whoever still holds it.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // Opens the ad; the outcome arrives as opened or failedToShow.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
    virtual void SetEvents(FullScreenContentEvents events) = 0;
};

class InterstitialAd : public FullScreenAd {};

class AppOpenAd : public FullScreenAd {
  public:
    // Pump time after which the ad can no longer be shown.
    virtual double ExpiresAt() const = 0;
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdValue&)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
};

// A banner view. It shows as soon as it has loaded, unless hidden. Destroy() removes it for good.
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    virtual std::string ResponseInfo() const = 0;
    virtual void SetEvents(BannerEvents events) = 0;
};

// A load completes with an ad or an error; "neither" is possible in principle and callers guard for it.
using InterstitialLoadCallback =
    std::function<void(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error)>;
using AppOpenLoadCallback =
    std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;

// What the renderer draws over the game for the service's stand-in ads.
struct AdOverlay {
    bool bannerVisible = false;
    AdPosition bannerPosition = AdPosition::Bottom;
    AdSize bannerSize;
    std::string bannerLabel;
    bool fullscreenVisible = false;  // a card covering the whole screen; input goes to Tap()
    std::string fullscreenLabel;
    bool pauseGame = false;  // the card is up and the game asked to be paused meanwhile
};

class AdsService {
  public:
    virtual ~AdsService() = default;

    // Consent.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(ConsentCallback done) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentCallback done) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    bool IsPrivacyOptionsRequired() const {
        return GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required;
    }
    // Forgets the stored consent; the next update asks again.
    virtual void ResetConsent() = 0;

    // Initialisation and application state.
    virtual void SetPauseDuringFullscreenAds(bool pause) = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    // Returns an id for UnsubscribeAppStateChanged.
    virtual int SubscribeAppStateChanged(std::function<void(AppState)> handler) = 0;
    virtual void UnsubscribeAppStateChanged(int id) = 0;
    // Called by the window backend when the program gains or loses the foreground.
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;

    // Ads.
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoadCallback done) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                             AppOpenLoadCallback done) = 0;

    // Engine side: deliver what is due at nowSeconds (a clock that never goes back), report what to
    // draw, and pass a tap on the full-screen card (true when the card took it).
    virtual void Pump(double nowSeconds) = 0;
    virtual AdOverlay CurrentOverlay() const = 0;
    virtual bool Tap() = 0;
};

// How the stand-in's consent flow ends, so every path can be tried by hand and in scenarios:
// "allowed", "denied" and "error" answer the consent update SECONDS after it was asked (ads allowed /
// not allowed / an update error); "form" answers at once and shows a consent form that is accepted by a
// tap or after SECONDS, and makes a privacy options entry point required; "never" never answers.
struct ConsentScript {
    enum class Outcome { Allowed, Denied, Error, Form, Never };
    Outcome outcome = Outcome::Allowed;
    double seconds = 0.0;
};
// "MODE" or "MODE:SECONDS"; nullopt with a reason for anything else.
std::optional<ConsentScript> ParseConsentScript(const std::string& text, std::string& error);

// "offline": no network; every load fails with no fill 0.2 s after the request; consent defaults to
// "allowed". "fill": a local stand-in; every load fills 0.5 s after the request; interstitial and
// app-open ads show a labelled placeholder card that closes on a tap or after 3 s; banners show as a
// labelled strip; consent defaults to "form:3". App-open ads expire 4 hours after loading. Both modes
// write each event as an info line. Any other name gives nullptr.
std::unique_ptr<AdsService> MakeAdsService(const std::string& mode,
                                           const std::optional<ConsentScript>& consent = std::nullopt);

// The service of the running program, for the game code that drives it; null until the app sets one.
AdsService* CurrentAdsService();
void SetCurrentAdsService(AdsService* service);

}  // namespace cubi
