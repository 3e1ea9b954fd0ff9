// The local ads service behind both modes: a queue of timed deliveries worked by Pump(), stand-in ad
// objects and the placeholder cards they show. "offline" and "fill" differ only in their settings.
#include "platform/services/ads.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/services/log.h"

namespace cubi {

std::string AdError::ToString() const {
    return fmt::format("code {} ({}): {}", code, domain, message);
}

const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

namespace {

constexpr const char* kDomain = "cubitaire.localads";
constexpr double kCardSeconds = 3.0;
constexpr double kAppOpenLifetime = 4.0 * 3600.0;

// What tells one mode from the other: the name that prefixes log lines, whether loads succeed, the
// seconds from a load request to its answer, and the consent flow. MakeAdsService fills it by
// position, so the order of the fields matters.
struct Settings {
    std::string name;
    bool fill = false;
    double loadDelay = 0.2;
    ConsentScript consent;
};

// A plain pointer with no ownership: whoever sets the service also decides how long it lives.
AdsService* gCurrentService = nullptr;

AdError MakeError(int code, std::string message) {
    return AdError{code, kDomain, std::move(message)};
}

// State shared by the service and the ad objects it hands out. Ads hold it weakly, so an ad kept after
// the service is gone just does nothing.
class Core {
  public:
    explicit Core(Settings s) : settings(std::move(s)) {}

    Settings settings;
    // Service time in seconds, moved on by Pump. Post measures delays from it, so work posted
    // between two Pumps counts from the time of the earlier one.
    double now = 0.0;
    bool closed = false;  // the service is gone; nothing more is delivered

    // Queues fn to run at the first Pump whose time has reached now + delay. A delay of 0 is
    // already due but still waits for a Pump, which is how callbacks are kept out of the caller's
    // own call. The sequence number settles the order of items with equal due times.
    void Post(double delay, std::function<void()> fn) {
        queue_.push_back(Item{now + delay, seq_++, std::move(fn)});
    }

    // Runs what was due when the Pump began, in time order, then ties in posting order. Deliveries posted
    // meanwhile wait for the next Pump, so a handler never runs inside the call that caused it.
    void RunDue() {
        // The due items are moved into a local list before any of them runs, because a handler may
        // call Post, and growing queue_ while walking it would invalidate the iteration. With now
        // = 10, items due at 9.5 and 10 move to the back and are taken out, while one due at 10.2
        // stays queued.
        std::vector<Item> due;
        auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                           [this](const Item& item) { return item.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
        queue_.erase(split, queue_.end());
        std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (Item& item : due) {
            // Checked before each item, since an earlier handler in this same batch may have
            // destroyed the service that later items point to.
            if (closed) return;
            item.fn();
        }
    }

    void Info(const std::string& text) const { Log::Info("ads " + settings.name + ": " + text); }

    // Placeholder full-screen cards: one at a time.
    bool CardUp() const { return card_.has_value(); }
    // Requires CardUp() to be true; the optional is read without a check.
    const std::string& CardLabel() const { return card_->label; }
    bool CardIsAd() const { return card_ && card_->ad; }
    // Puts a card up and posts its own timed closing. It would replace a card already showing
    // without running that card's handler, so callers test CardUp() first. The returned id lets
    // the owner take down this card and no other.
    std::uint64_t OpenCard(std::string label, std::function<void()> onClosed, double seconds = kCardSeconds,
                           bool ad = true) {
        std::uint64_t id = nextCardId_++;
        card_ = Card{id, std::move(label), std::move(onClosed), ad};
        // The id check makes the timer of an already closed card harmless. If card 1 opens at 0 s
        // and is tapped away, and card 2 opens at 2 s, the timer at 3 s finds id 2 and does
        // nothing; card 2 closes at 5 s. Capturing this is sound because the queue holding the
        // function belongs to this same object.
        Post(seconds, [this, id] {
            if (card_ && card_->id == id) CloseCard(/*fromPump=*/true);
        });
        return id;
    }
    // The close handler runs now when already inside Pump, else at the next Pump.
    void CloseCard(bool fromPump) {
        if (!card_) return;
        // The handler is moved out and the card cleared before anything is called, so that a close
        // handler sees no card up and can open the next one straight away.
        std::function<void()> onClosed = std::move(card_->onClosed);
        card_.reset();
        if (!onClosed) return;
        if (fromPump)
            onClosed();
        else
            Post(0.0, std::move(onClosed));
    }
    // Takes the card down without telling anyone (its ad was destroyed).
    void DropCard(std::uint64_t id) {
        // A stale id, or the 0 of an ad that was never shown, matches no card, because ids start
        // at 1.
        if (card_ && card_->id == id) card_.reset();
    }

    // One count for banners and full-screen ads alike, so the "#" number in a response text is
    // unique within a service.
    int NextSerial() { return ++serial_; }
    void ClearQueue() { queue_.clear(); }

  private:
    struct Item {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    struct Card {
        std::uint64_t id;
        std::string label;
        std::function<void()> onClosed;
        bool ad = true;
    };
    std::vector<Item> queue_;
    std::uint64_t seq_ = 0;
    // Empty when no full-screen card is up; this alone decides what CardUp() says.
    std::optional<Card> card_;
    std::uint64_t nextCardId_ = 1;
    int serial_ = 0;
};

// Interstitial and app-open stand-ins share everything but their names and the expiry.
template <class Base>
class LocalFullScreenAd : public Base, public std::enable_shared_from_this<LocalFullScreenAd<Base>> {
  public:
    // The ad keeps only a weak link to the core, but copies its names and expiry, and builds the
    // response text here so that ResponseInfo() still works after the service has gone.
    LocalFullScreenAd(std::weak_ptr<Core> core, std::string kind, std::string unit, double expiresAt)
        : core_(std::move(core)), kind_(std::move(kind)), unit_(std::move(unit)), expiresAt_(expiresAt) {
        if (auto c = core_.lock())
            response_ =
                fmt::format("local {} {} #{} for {}", c->settings.name, kind_, c->NextSerial(), unit_);
    }

    bool CanShowAd() const override {
        auto c = core_.lock();
        // The expiry is exclusive: an ad that expires at 14500 can be shown at 14499.9 but not at
        // 14500. A card already on screen is not considered here, so Show() can still answer
        // kAlreadyShowing after this returned true.
        return c && !destroyed_ && !shown_ && c->now < expiresAt_;
    }

    void Show() override {
        auto c = core_.lock();
        if (!c || destroyed_) return;
        std::optional<AdError> error;
        // The order of the tests picks the error when several apply: an ad both shown and expired
        // reports kNotReady.
        if (shown_)
            error = MakeError(AdError::kNotReady, "The ad has already been shown.");
        else if (!(c->now < expiresAt_))
            error = MakeError(AdError::kExpired, "The ad has expired.");
        else if (c->CardUp())
            error = MakeError(AdError::kAlreadyShowing, "Another full-screen ad is already showing.");
        // Posted functions hold the ad weakly, so a pending event does not keep it alive. If the
        // caller drops its last reference first, the event is silently skipped.
        auto weak = this->weak_from_this();
        if (error) {
            c->Post(0.0, [weak, err = *error] {
                if (auto self = weak.lock())
                    self->Raise("failed to show: " + err.message, [&](auto& e) {
                        if (e.failedToShow) e.failedToShow(err);
                    });
            });
            return;
        }
        // Set only once every check has passed, so an ad refused because another card was up can
        // be tried again later.
        shown_ = true;
        card_ = c->OpenCard(
            fmt::format("{} ad (local placeholder): click, tap or Escape to close", Capitalized()), [weak] {
                if (auto self = weak.lock())
                    self->Raise("closed", [](auto& e) {
                        if (e.closed) e.closed();
                    });
            });
        // Posted after the card opens, yet it still runs before "closed": the card's timer is due
        // seconds later, and a tap before the next Pump posts its close with a higher sequence
        // number at the same time.
        c->Post(0.0, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Each event goes through its own Raise, which checks destroyed_ again. A handler that
            // destroys the ad in "opened" therefore stops the impression and paid events that
            // would follow.
            self->Raise("opened", [](auto& e) {
                if (e.opened) e.opened();
            });
            self->Raise("impression recorded", [](auto& e) {
                if (e.impressionRecorded) e.impressionRecorded();
            });
            // A placeholder earns nothing.
            self->Raise("paid 0 USD", [](auto& e) {
                if (e.paid) e.paid(AdValue{0, "USD"});
            });
        });
    }

    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (auto c = core_.lock()) {
            // An ad destroyed while on screen takes its card with it, and no "closed" event is
            // raised. If its card has already gone, the id no longer matches and another ad's card
            // is left alone.
            c->DropCard(card_);
            c->Info(kind_ + " destroyed");
        }
    }

    std::string ResponseInfo() const override { return response_; }
    void SetEvents(FullScreenContentEvents events) override { events_ = std::move(events); }
    double Expiry() const { return expiresAt_; }

  private:
    template <class F>
    void Raise(const std::string& what, F&& call) {
        // The single gate for full-screen events: nothing is logged or called once the ad is
        // destroyed. The handler is chosen by call, which must cope with empty members.
        if (destroyed_) return;
        if (auto c = core_.lock()) c->Info(kind_ + " " + what);
        // Handlers may replace the events or destroy the ad; work on a copy.
        FullScreenContentEvents events = events_;
        call(events);
    }
    std::string Capitalized() const {
        std::string s = kind_;
        if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    }

    std::weak_ptr<Core> core_;
    std::string kind_, unit_, response_;
    double expiresAt_;
    bool shown_ = false, destroyed_ = false;
    std::uint64_t card_ = 0;
    FullScreenContentEvents events_;
};

using LocalInterstitial = LocalFullScreenAd<InterstitialAd>;

class LocalAppOpen : public LocalFullScreenAd<AppOpenAd> {
  public:
    using LocalFullScreenAd<AppOpenAd>::LocalFullScreenAd;
    // Only app-open ads expose the expiry through their interface, so this forwards to the shared
    // base.
    double ExpiresAt() const override { return Expiry(); }
};

// A banner that becomes visible through its state rather than through a card: CurrentOverlay asks
// Visible(), so Show, Hide and Destroy take effect at the next overlay query without waiting for a
// Pump.
class LocalBanner : public BannerAd, public std::enable_shared_from_this<LocalBanner> {
  public:
    LocalBanner(std::weak_ptr<Core> core, std::string unit, AdSize size, AdPosition position)
        : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}

    void Load(const AdRequest&) override {
        auto c = core_.lock();
        if (!c || destroyed_) return;
        // A newer load supersedes an answer still on its way.
        std::uint64_t generation = ++generation_;
        c->Info("banner load requested for " + unit_);
        auto weak = weak_from_this();
        c->Post(c->settings.loadDelay, [weak, generation] {
            auto self = weak.lock();
            if (!self || self->destroyed_ || self->generation_ != generation) return;
            self->Answer();
        });
    }
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (auto c = core_.lock()) c->Info("banner destroyed");
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    std::string ResponseInfo() const override { return response_; }
    void SetEvents(BannerEvents events) override { events_ = std::move(events); }

    // All three flags must agree. Hiding before the load finishes is remembered, so the banner
    // then loads and raises its events without appearing.
    bool Visible() const { return loaded_ && !hidden_ && !destroyed_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

  private:
    // Delivers the result of a load, from Pump, by way of the function queued in Load. That
    // function holds a shared pointer, so the banner survives even if a handler drops the last
    // outside reference.
    void Answer() {
        auto c = core_.lock();
        if (!c) return;
        // One copy serves the whole answer: a handler that calls SetEvents changes later loads,
        // not the events still to come from this one.
        BannerEvents events = events_;
        if (!c->settings.fill) {
            AdError err = MakeError(AdError::kNoFill, "No fill.");
            c->Info("banner failed to load: " + err.message);
            if (events.loadFailed) events.loadFailed(err);
            return;
        }
        loaded_ = true;
        response_ = fmt::format("local {} banner #{} for {}", c->settings.name, c->NextSerial(), unit_);
        c->Info("banner loaded");
        if (events.loaded) events.loaded();
        // Tested again after each handler, because the handler may have destroyed the banner and a
        // destroyed banner must raise nothing more.
        if (destroyed_) return;
        c->Info("banner impression recorded");
        if (events.impressionRecorded) events.impressionRecorded();
        if (destroyed_) return;
        c->Info("banner paid 0 USD");
        if (events.paid) events.paid(AdValue{0, "USD"});
    }

    std::weak_ptr<Core> core_;
    std::string unit_, response_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
    std::uint64_t generation_ = 0;
    BannerEvents events_;
};

// Ties the pieces together. Requests post work to the shared Core, Pump moves its clock and runs
// what is due, and those functions change the consent state and call back. Ads are owned by the
// caller and reach the Core weakly. Functions that capture this rely on the destructor to stop
// them.
class LocalAdsService : public AdsService {
  public:
    explicit LocalAdsService(Settings settings) : core_(std::make_shared<Core>(std::move(settings))) {}
    // Queued deliveries may point back at this service.
    ~LocalAdsService() override {
        // Two steps for two places where work can wait: ClearQueue drops what is still queued,
        // while closed stops the rest of a batch that RunDue has already taken out, when a handler
        // in that batch destroyed the service.
        core_->closed = true;
        core_->ClearQueue();
    }

    void RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback done) override {
        using Outcome = ConsentScript::Outcome;
        const ConsentScript script = core_->settings.consent;
        if (script.outcome == Outcome::Never) {
            core_->Info("consent information update requested; it will never be answered");
            return;
        }
        core_->Info("consent information update requested");
        Core* c = core_.get();
        // For the form script the seconds say how long the form stays up, so the update itself is
        // answered without delay. For the other scripts they are the wait before the answer.
        const double delay = script.outcome == Outcome::Form ? 0.0 : script.seconds;
        core_->Post(delay, [this, c, script, done = std::move(done)] {
            // A failed update leaves both the consent and the privacy status as they were, so
            // consent obtained earlier still allows ad requests.
            if (script.outcome == Outcome::Error) {
                c->Info("consent information update failed");
                if (done) done(MakeError(AdError::kInternal, "Consent information update failed."));
                return;
            }
            // Consent once given is kept until reset; a denial is asked about again on every update.
            if (consent_ == ConsentStatus::Unknown || script.outcome == Outcome::Denied)
                consent_ =
                    script.outcome == Outcome::Allowed ? ConsentStatus::NotRequired : ConsentStatus::Required;
            privacy_ = script.outcome == Outcome::Form ? PrivacyOptionsRequirementStatus::Required
                                                       : PrivacyOptionsRequirementStatus::NotRequired;
            c->Info(std::string("consent information updated: ") + StatusName(consent_));
            if (done) done(std::nullopt);
        });
    }

    void LoadAndShowConsentFormIfRequired(ConsentCallback done) override {
        // A denial has no form to show: the answer is simply that ads may not be requested.
        if (consent_ != ConsentStatus::Required ||
            core_->settings.consent.outcome != ConsentScript::Outcome::Form) {
            core_->Post(0.0, [done = std::move(done)] {
                if (done) done(std::nullopt);
            });
            return;
        }
        ShowForm(std::move(done));
    }

    void ShowPrivacyOptionsForm(ConsentCallback done) override {
        // Only an update with the form script sets this to Required, so asking before any update,
        // or after a reset, ends in the error. Unlike the call above, consent already obtained
        // does not prevent the form from showing.
        if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
            core_->Post(0.0, [done = std::move(done)] {
                if (done) done(MakeError(AdError::kFormUnavailable, "No privacy options form is required."));
            });
            return;
        }
        ShowForm(std::move(done));
    }

    ConsentStatus GetConsentStatus() const override { return consent_; }
    bool CanRequestAds() const override {
        return consent_ == ConsentStatus::NotRequired || consent_ == ConsentStatus::Obtained;
    }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override { return privacy_; }
    void ResetConsent() override {
        consent_ = ConsentStatus::Unknown;
        // The privacy status is cleared too, so the privacy options form is refused until another
        // update has been answered.
        privacy_ = PrivacyOptionsRequirementStatus::Unknown;
        core_->Info("consent reset");
    }

    void SetPauseDuringFullscreenAds(bool pause) override { pauseDuringFullscreen_ = pause; }

    void Initialize(std::function<void()> done) override {
        core_->Post(0.0, [c = core_.get(), done = std::move(done)] {
            // The raw Core pointer is enough here: Pump keeps the Core alive while its queue runs.
            c->Info("initialised");
            if (done) done();
        });
    }

    int SubscribeAppStateChanged(std::function<void(AppState)> handler) override {
        int id = nextSubscriber_++;
        // The id stays with the handler in the list, because std::function objects cannot be
        // compared when unsubscribing.
        appState_.emplace_back(id, std::move(handler));
        return id;
    }
    void UnsubscribeAppStateChanged(int id) override {
        appState_.erase(
            std::remove_if(appState_.begin(), appState_.end(), [id](const auto& s) { return s.first == id; }),
            appState_.end());
    }
    void OnForeground() override { PostAppState(AppState::Foreground); }
    void OnBackground() override { PostAppState(AppState::Background); }

    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override {
        auto banner = std::make_shared<LocalBanner>(core_, adUnitId, size, position);
        // Entries of banners that callers have released are removed whenever a new one is made, so
        // the list does not grow with dead ones.
        banners_.erase(
            std::remove_if(banners_.begin(), banners_.end(), [](const auto& w) { return w.expired(); }),
            banners_.end());
        banners_.push_back(banner);
        core_->Info("banner created for " + adUnitId);
        return banner;
    }

    void LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                          InterstitialLoadCallback done) override {
        LoadFullScreen<LocalInterstitial>("interstitial", adUnitId, 0.0, std::move(done));
    }

    void LoadAppOpen(const std::string& adUnitId, const AdRequest&, AppOpenLoadCallback done) override {
        LoadFullScreen<LocalAppOpen>("app open", adUnitId, kAppOpenLifetime, std::move(done));
    }

    void Pump(double nowSeconds) override {
        // After a handler has destroyed the service, this object's members must not be touched.
        // The local reference keeps the Core valid until RunDue has returned.
        auto keep = core_;  // a handler may drop the service
        // An earlier time is ignored rather than moving the clock back, but work that is already
        // due is still delivered.
        if (nowSeconds > keep->now) keep->now = nowSeconds;
        keep->RunDue();
    }

    AdOverlay CurrentOverlay() const override {
        AdOverlay overlay;
        // The newest banner on screen wins; older ones stay behind it.
        for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
            auto banner = it->lock();
            if (!banner || !banner->Visible()) continue;
            overlay.bannerVisible = true;
            overlay.bannerPosition = banner->Position();
            overlay.bannerSize = banner->Size();
            overlay.bannerLabel = "Banner ad (local placeholder)";
            break;
        }
        if (core_->CardUp()) {
            overlay.fullscreenVisible = true;
            overlay.fullscreenLabel = core_->CardLabel();
            // Only ad cards can pause the game. The consent form opens its card with ad = false
            // and leaves the game running whatever the setting.
            overlay.pauseGame = pauseDuringFullscreen_ && core_->CardIsAd();
        }
        return overlay;
    }

    bool Tap() override {
        if (!core_->CardUp()) return false;
        // The card disappears at once, but its close handler waits for the next Pump because a tap
        // arrives outside one.
        core_->CloseCard(/*fromPump=*/false);
        return true;
    }

  private:
    static const char* StatusName(ConsentStatus s) {
        switch (s) {
            case ConsentStatus::Unknown:
                return "unknown";
            case ConsentStatus::NotRequired:
                return "not required";
            case ConsentStatus::Required:
                return "required";
            case ConsentStatus::Obtained:
                return "obtained";
        }
        return "unknown";
    }

    // Callers that ask while the form is up wait for the same answer.
    void ShowForm(ConsentCallback done) {
        // The caller joins the list before the check, so one closing of the form answers everyone.
        // This also covers the gap after a tap, when the card is gone but formUp_ stays true until
        // the next Pump.
        formWaiters_.push_back(std::move(done));
        if (formUp_) return;
        // The screen is taken by an ad's card. The list is emptied here, so the refused caller is
        // not answered a second time when a later form closes.
        if (core_->CardUp()) {
            auto waiters = std::move(formWaiters_);
            formWaiters_.clear();
            core_->Post(0.0, [waiters] {
                for (const auto& w : waiters)
                    if (w) w(MakeError(AdError::kAlreadyShowing, "Another full-screen card is showing."));
            });
            return;
        }
        formUp_ = true;
        core_->Info("consent form shown");
        core_->OpenCard(
            "Privacy consent form (local placeholder): click, tap or Escape to accept",
            [this] {
                // The state is settled before any waiter is called: a callback then reads Obtained
                // from GetConsentStatus and may ask for the form again.
                formUp_ = false;
                consent_ = ConsentStatus::Obtained;
                core_->Info("consent form dismissed: consent obtained");
                // Taken out first, since a callback that opens the form again adds to formWaiters_
                // while this loop runs. The clear() makes sure the moved-from vector is empty.
                auto waiters = std::move(formWaiters_);
                formWaiters_.clear();
                for (const auto& w : waiters)
                    if (w) w(std::nullopt);
            },
            core_->settings.consent.seconds, /*ad=*/false);
    }

    void PostAppState(AppState state) {
        core_->Post(0.0, [this, state] {
            core_->Info(std::string("app state ") + AppStateName(state));
            // The list is read at delivery, so a handler subscribed after the state change but
            // before the Pump is still told. The copy lets handlers subscribe or unsubscribe
            // during the loop; such changes count from the next notification.
            auto handlers = appState_;
            for (const auto& h : handlers)
                if (h.second) h.second(state);
        });
    }

    // Shared loading for both full-screen kinds. A lifetime of 0 means no expiry. The kind pointer
    // is kept until delivery, so it must outlive the call, as the string literals passed by the
    // callers do.
    template <class Ad, class Callback>
    void LoadFullScreen(const char* kind, const std::string& unit, double lifetime, Callback done) {
        core_->Info(std::string(kind) + " load requested for " + unit);
        std::weak_ptr<Core> weak = core_;
        core_->Post(core_->settings.loadDelay, [weak, kind, unit, lifetime, done = std::move(done)] {
            auto c = weak.lock();
            if (!c) return;
            if (!c->settings.fill) {
                AdError err = MakeError(AdError::kNoFill, "No fill.");
                c->Info(std::string(kind) + " failed to load: " + err.message);
                if (done) done(nullptr, err);
                return;
            }
            // The lifetime counts from delivery, not from the request: an app-open ad delivered at
            // 100 s expires at 14500. The 1e300 stands for a time the clock will not reach, so
            // CanShowAd needs no special case.
            double expires = lifetime > 0.0 ? c->now + lifetime : 1e300;
            auto ad = std::make_shared<Ad>(c, kind, unit, expires);
            c->Info(std::string(kind) + " loaded");
            if (done) done(ad, std::nullopt);
        });
    }

    std::shared_ptr<Core> core_;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    // True from opening the form until its close handler runs, which can be one Pump after the
    // card has left the screen.
    bool formUp_ = false;
    std::vector<ConsentCallback> formWaiters_;
    bool pauseDuringFullscreen_ = false;
    std::vector<std::pair<int, std::function<void(AppState)>>> appState_;
    int nextSubscriber_ = 1;
    // Weak, in creation order: the caller owns each banner, and one it releases drops out of the
    // overlay without a Destroy() call.
    std::vector<std::weak_ptr<LocalBanner>> banners_;
};

}  // namespace

std::optional<ConsentScript> ParseConsentScript(const std::string& text, std::string& error) {
    using Outcome = ConsentScript::Outcome;
    const std::size_t colon = text.find(':');
    // Without a colon the position is npos and substr takes the whole text. "form:5" splits into
    // "form" and "5".
    const std::string mode = text.substr(0, colon);
    ConsentScript script;
    if (mode == "allowed")
        script.outcome = Outcome::Allowed;
    else if (mode == "denied")
        script.outcome = Outcome::Denied;
    else if (mode == "error")
        script.outcome = Outcome::Error;
    else if (mode == "form") {
        script.outcome = Outcome::Form;
        // Set before the colon is looked at, so a bare "form" closes itself after 3 seconds; the
        // other modes keep the default of 0.
        script.seconds = kCardSeconds;
    } else if (mode == "never")
        script.outcome = Outcome::Never;
    else {
        error =
            "'" + text + "' is not allowed, denied, error, form (each with an optional :SECONDS) or never";
        return std::nullopt;
    }
    if (colon == std::string::npos) return script;
    if (script.outcome == Outcome::Never) {
        error = "'never' takes no seconds";
        return std::nullopt;
    }
    const std::string number = text.substr(colon + 1);
    char* end = nullptr;
    // end must reach the last character, which rejects "5s". An empty number, as in "form:", is
    // caught first, because end is still null then.
    const double seconds = number.empty() ? -1.0 : std::strtod(number.c_str(), &end);
    // A day is plenty for any test of a late answer, and keeps inf and nan out.
    if (number.empty() || end != number.c_str() + number.size() || !(seconds >= 0.0 && seconds <= 86400.0)) {
        error = "'" + number + "' is not a number of seconds from 0 to 86400";
        return std::nullopt;
    }
    script.seconds = seconds;
    return script;
}

std::unique_ptr<AdsService> MakeAdsService(const std::string& mode,
                                           const std::optional<ConsentScript>& consent) {
    Settings settings;
    if (mode == "offline") {
        settings = Settings{"offline", false, 0.2, ConsentScript{}};
    } else if (mode == "fill") {
        settings = Settings{"fill", true, 0.5, ConsentScript{ConsentScript::Outcome::Form, kCardSeconds}};
    } else {
        return nullptr;
    }
    // A script given by the caller replaces the mode's default as a whole, so "offline" can also
    // run the form flow.
    if (consent) settings.consent = *consent;
    return std::make_unique<LocalAdsService>(std::move(settings));
}

AdsService* CurrentAdsService() {
    return gCurrentService;
}

void SetCurrentAdsService(AdsService* service) {
    gCurrentService = service;
}

}  // namespace cubi
