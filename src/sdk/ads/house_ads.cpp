/*
 * Plays a whole ad service inside the game: it draws a banner strip and two full-screen cards and
 * raises the mediation events for them. Load calls queue timed actions through After; Update
 * counts these down, runs the due ones and then advances a running video. A finished load sets a
 * ready flag that a show uses up, and a filled placement marks a card as on screen, which keeps
 * the two cards from showing together. Awake has to build the nodes before a show or banner call,
 * since those use the node pointers unchecked.
 */
#include "sdk/ads/house_ads.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/ui/toast.h"
#include "sdk/stand_in_ui.h"

namespace sdk {

namespace {

using engine::Color;
using engine::Vector2;

constexpr const char* kNetwork = "house";
// One code serves failed loads and refused shows alike, even when a show is refused because a card
// is already up; the description tells them apart.
constexpr int kNoFillCode = 509;

constexpr Color kBackdrop = Color(0.08f, 0.09f, 0.19f, 0.94f);
constexpr Color kInk = Color::Rgb255(72, 80, 140);
constexpr Color kSoft = Color::Rgb255(98, 98, 128);  // 4.5 : 1 and more on white
constexpr Color kTag = Color::Rgb255(255, 239, 186);
constexpr Color kTagText = Color::Rgb255(120, 86, 0);
constexpr Color kBannerFace = Color::Rgb255(46, 52, 96);
constexpr Color kBar = Color::Rgb255(86, 186, 122);
constexpr Color kBarBack = Color::Rgb255(226, 230, 242);

engine::Node* AddNode(engine::Node* parent, const char* name, Vector2 at, Vector2 size) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    return node;
}

engine::Image* AddImage(engine::Node* parent, const char* name, Vector2 at, Vector2 size, Color colour, float radius) {
    auto* image = AddNode(parent, name, at, size)->AddComponent<engine::Image>(colour);
    image->cornerRadius = radius;
    // Pictures and tags lie on top of the banner and the cards, so they are left out of touch
    // handling and a tap goes to what is behind them.
    image->raycastTarget = false;
    return image;
}

double NonNegative(const engine::Settings& settings, const char* key, double fallback) {
    double value = settings.GetNumber(key, fallback);
    // NaN compares false with everything, so the sign test alone would let it through; a wait of
    // NaN or infinity would never count down to 0 in Update.
    if (!std::isfinite(value) || value < 0) {
        engine::Log::Error(std::string("house ads: \"") + key + "\" must be a number of seconds, 0 or more; using " +
                           std::to_string(fallback));
        return fallback;
    }
    return value;
}

}  // namespace

// A fresh Options supplies the fallbacks, so the member initialisers in the header are the one
// place where the defaults are set.
HouseAds::Options HouseAds::OptionsFromSettings() {
    const engine::Settings& settings = engine::Settings::Main();
    Options options;
    options.fill = settings.GetBool("ads_fill", options.fill);
    options.loadSeconds = NonNegative(settings, "ads_load_seconds", options.loadSeconds);
    options.videoSeconds = NonNegative(settings, "ads_video_seconds", options.videoSeconds);
    return options;
}

// ---- start-up --------------------------------------------------------------------------

void HouseAds::Awake() { BuildLayer(); }

void HouseAds::SetMetaData(const std::string& key, const std::string& value) {
    engine::Log::Message("house ads: meta data " + key + " = " + value);
}

void HouseAds::SetConsent(bool consent) { _consent = consent; }
void HouseAds::SetUserId(const std::string& userId) { _userId = userId; }

void HouseAds::ValidateIntegration() {
    engine::Log::Message(std::string("house ads: integration ready; fill ") + (_options.fill ? "on" : "off") +
                         ", loads take " + std::to_string(_options.loadSeconds) + " s, videos last " +
                         std::to_string(_options.videoSeconds) + " s");
}

void HouseAds::Init(const std::string& /*appKey*/) {
    if (_initialised) return;
    // Completion waits for the next Update, so a caller may still add its listener after Init has
    // returned. Once it has been raised, further calls do nothing.
    After(0, [this] {
        _initialised = true;
        OnInitializationCompleted.Raise();
    });
}

// ---- time ------------------------------------------------------------------------------

void HouseAds::After(double seconds, std::function<void()> run) { _pending.push_back({seconds, std::move(run)}); }

void HouseAds::Update(float /*deltaTime*/) {
    if (_paused) return;
    // The passed delta is ignored: under a time scale of 0 it would leave loads and the countdown
    // standing still while a card covers the game.
    const double dt = engine::Clock::Main().UnscaledDeltaTime();
    // Due actions may queue new ones; those wait at least for the next frame.
    std::vector<Pending> due;
    // Due actions are moved out before any runs, because an action may call After, and its
    // push_back could invalidate the iterator. Their queue order is kept. With a wait of 1 s and
    // frames of 0.4 s, left goes 0.6, 0.2, -0.2, so the action runs in the third frame.
    for (auto it = _pending.begin(); it != _pending.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.run();

    // This comes after the due actions, so a video that a listener starts from one of them already
    // loses this frame's time: 5 s becomes 4.98 s with a frame of 0.02 s.
    if (_videoPlacement) {
        _videoLeft -= dt;
        if (_videoLeft <= 0) {
            // Keeps VideoSecondsLeft from going below 0 for listeners that ask during the closing
            // events.
            _videoLeft = 0;
            CloseVideo(true);
        } else {
            RefreshCountdown();
        }
    }
}

// ---- rewarded video --------------------------------------------------------------------

void HouseAds::LoadRewardedVideo() {
    // A call during a load or with a video in hand does nothing and raises nothing, so a game that
    // loads again after a close does not double the load CloseVideo starts.
    if (_videoLoading || _videoAvailable) return;
    _videoLoading = true;
    After(_options.loadSeconds, [this] {
        _videoLoading = false;
        // With fill off the event still comes, carrying false. Both flags are then clear, so a
        // later call can try again.
        _videoAvailable = _options.fill;
        OnRewardedVideoAvailabilityChanged.Raise(_videoAvailable, Info("rewarded_video"));
    });
}

void HouseAds::ShowRewardedVideo(const std::string& placement) {
    if (!_videoAvailable || _videoPlacement || _interstitialPlacement) {
        // The failure is raised in a later frame, when the caller's placement string may be gone,
        // so the lambda holds its own copy of the information.
        AdInfo info = Info("rewarded_video", placement);
        After(0, [this, info] { OnRewardedVideoAdShowFailed.Raise({kNoFillCode, "no video to show"}, info); });
        return;
    }
    // All state is set before the first event. A listener that asks what is showing gets the new
    // answer, and one that calls a show again is refused instead of starting a second card.
    _videoAvailable = false;
    _videoPlacement = placement;
    _videoLeft = _options.videoSeconds;
    ++_videosShown;
    ShowCard(_video, NextCreative());
    RefreshCountdown();
    const AdInfo info = Info("rewarded_video", placement);
    OnRewardedVideoAvailabilityChanged.Raise(false, info);
    OnRewardedVideoAdOpened.Raise(info);
    OnRewardedVideoAdStarted.Raise(info);
    Impression("rewarded_video", placement);
}

// Ends the show for both outcomes: Update passes true when the time is up, the close button false.
// The placement is copied first because reset destroys the string. State and card are cleared
// before the events, so a listener may open an interstitial from within them. The reward comes
// before the closed event, so whoever resumes the game on closing already has it.
void HouseAds::CloseVideo(bool watched) {
    if (!_videoPlacement) return;
    const std::string placement = *_videoPlacement;
    _videoPlacement.reset();
    _video->SetActive(false);
    const AdInfo info = Info("rewarded_video", placement);
    if (watched) {
        OnRewardedVideoAdEnded.Raise(info);
        OnRewardedVideoAdRewarded.Raise({placement, "coins", 1}, info);
    } else {
        // Says why nothing came, below the height of a top bar in the safe area.
        const engine::Rect safe = engine::Screen::SafeArea();
        // The toast is placed in layer units, while the safe area is in pixels counted from the
        // bottom. On a screen 2400 pixels high whose safe area ends at 2300, with a layer 1200
        // units high, perPixel is 0.5 and the inset 50, so the toast sits at 136 + 50 = 186.
        const int height = engine::Screen::Height();
        const float perPixel = height > 0 ? GetNode()->WorldRect().height / static_cast<float>(height) : 1;
        const float inset = (static_cast<float>(height) - (safe.y + safe.height)) * perPixel;
        engine::Toast::ShowAtTop(GetNode(), Say("ad_closed_early", "Closed early: no reward"), kNoticeTop + inset);
    }
    OnRewardedVideoAdClosed.Raise(info);
    // The next video is fetched without being asked.
    LoadRewardedVideo();
}

void HouseAds::RefreshCountdown() {
    // Rounding up makes 4.2 s read as 5 and keeps 1 on the card through the last second, so 0 is
    // not shown while time is left.
    const int seconds = static_cast<int>(std::ceil(_videoLeft));
    std::string text = Say("ad_reward_in", "Reward in {0}");
    // A translation without the {0} mark is shown as it is, without a number.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    _countdown->SetText(text);
    // A length of 0 would divide by zero; with 1 in its place and no time left, the bar simply
    // reads full. Otherwise 2 s left of 5 fill 1 - 2/5 = 0.6 of it.
    const double length = _options.videoSeconds > 0 ? _options.videoSeconds : 1;
    _progress->SetFillAmount(static_cast<float>(1 - _videoLeft / length));
    // The picture bobs gently, so the card reads as a playing video.
    if (engine::Node* picture = _video->Find("Card/Picture")) {
        // The scale swings between 0.94 and 1.06 about once a second. It follows the time left, so
        // it stops with the video during a pause.
        const float s = 1 + 0.06f * std::sin(static_cast<float>(_videoLeft) * 6.0f);
        picture->SetLocalScale({s, s, 1});
    }
}

// ---- interstitial ----------------------------------------------------------------------

void HouseAds::LoadInterstitial() {
    if (_interstitialLoading || _interstitialReady) return;
    _interstitialLoading = true;
    After(_options.loadSeconds, [this] {
        // Cleared before either event, so a listener told of a failure can ask for another load
        // straight away.
        _interstitialLoading = false;
        if (!_options.fill) {
            OnInterstitialAdLoadFailed.Raise({kNoFillCode, "no interstitial to load"});
            return;
        }
        _interstitialReady = true;
        OnInterstitialAdReady.Raise(Info("interstitial"));
    });
}

// Works like ShowRewardedVideo but without a timer: the card stays until the player taps the close
// or play button.
void HouseAds::ShowInterstitial(const std::string& placement) {
    if (!_interstitialReady || _interstitialPlacement || _videoPlacement) {
        AdInfo info = Info("interstitial", placement);
        After(0, [this, info] { OnInterstitialAdShowFailed.Raise({kNoFillCode, "no interstitial to show"}, info); });
        return;
    }
    _interstitialReady = false;
    _interstitialPlacement = placement;
    ++_interstitialsShown;
    ShowCard(_interstitial, NextCreative());
    const AdInfo info = Info("interstitial", placement);
    OnInterstitialAdOpened.Raise(info);
    OnInterstitialAdShowSucceeded.Raise(info);
    Impression("interstitial", placement);
}

void HouseAds::CloseInterstitial() {
    if (!_interstitialPlacement) return;
    // Built before the reset, which destroys the placement string it reads. The closed event comes
    // last, when a listener can already load the next interstitial.
    const AdInfo info = Info("interstitial", *_interstitialPlacement);
    _interstitialPlacement.reset();
    _interstitial->SetActive(false);
    OnInterstitialAdClosed.Raise(info);
}

// ---- banner ----------------------------------------------------------------------------

void HouseAds::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
    // Size and position are not used: the strip always spans the bottom edge.
    if (_bannerLoading || _bannerLoaded) return;
    _bannerLoading = true;
    After(_options.loadSeconds, [this] {
        _bannerLoading = false;
        if (!_options.fill) {
            OnBannerAdLoadFailed.Raise({kNoFillCode, "no banner to load"});
            return;
        }
        _bannerLoaded = true;
        // The pointer is kept so that RefreshTexts can reword the banner later; it stays valid
        // because the creatives are static.
        _bannerCreative = &NextCreative();
        _bannerPicture->SetSprite(_bannerCreative->picture);
        RefreshTexts();
        RefreshBanner();
        OnBannerAdLoaded.Raise(Info("banner"));
        Impression("banner", "");
    });
}

void HouseAds::DisplayBanner() {
    // The wish is remembered, so this may be called before the load has finished; the strip then
    // appears when it does.
    _bannerWanted = true;
    RefreshBanner();
}

void HouseAds::HideBanner() {
    _bannerWanted = false;
    RefreshBanner();
}

// Clears the wish along with the banner, so a banner loaded afterwards stays hidden until
// DisplayBanner is called.
void HouseAds::DestroyBanner() {
    _bannerLoaded = false;
    _bannerWanted = false;
    _bannerLoading = false;
    RefreshBanner();
}

// The pointer is null until Awake, so this can be asked earlier and answers false.
bool HouseAds::BannerShowing() const { return _banner && _banner->ActiveSelf(); }

void HouseAds::RefreshBanner() {
    _banner->SetActive(_bannerLoaded && _bannerWanted);
    if (_banner->ActiveSelf()) BringToFront();
}

// ---- shared ----------------------------------------------------------------------------

AdInfo HouseAds::Info(const std::string& unit, const std::string& placement) const {
    return {kNetwork, unit, placement};
}

void HouseAds::Impression(const std::string& unit, const std::string& placement) {
    // The library makes a JSON object of this list because each element is a pair starting with a
    // string. Its dump throws on text that is not valid UTF-8, so placement names have to be
    // valid.
    nlohmann::json data = {{"network", kNetwork}, {"ad_unit", unit}, {"placement", placement}, {"revenue", 0}};
    ImpressionData impression{std::string(kNetwork) + " " + unit + (placement.empty() ? "" : " at " + placement),
                              data.dump()};
    OnImpressionSuccess.Raise(impression);
    OnImpressionDataReady.Raise(impression);
}

const HouseAds::Creative& HouseAds::NextCreative() {
    // The game's own packs and features, in turn.
    static const Creative creatives[] = {
        {"Emojis/1f3c6.webp", "ad_best_of", "Best of 2019", "ad_best_of_line", "The year's hits as emoji puzzles"},
        {"Emojis/1f30d.webp", "ad_languages", "Five languages", "ad_languages_line",
         "Play in German, Spanish, French or Italian"},
        {"Emojis/1f381.webp", "ad_daily", "Daily reward", "ad_daily_line", "Come back every day for free coins"},
        {"Emojis/1f511.webp", "ad_keys", "Hidden keys", "ad_keys_line", "Collect keys to open the chest room"},
    };
    const Creative& c = creatives[_creative];
    // Banner, interstitials and videos share this counter, so a card shown after the banner took
    // the first creative gets the second. The index runs 0, 1, 2, 3, 0, and an added row joins the
    // turn by itself.
    _creative = (_creative + 1) % static_cast<int>(std::size(creatives));
    return c;
}

// Only the banner needs this, as ShowCard words a card at each show and the countdown is reworded
// every running frame. The tests allow a call before Awake or before a banner has loaded.
void HouseAds::RefreshTexts() {
    if (_bannerTag) _bannerTag->SetText(Say("ad_tag", "AD"));
    if (_bannerText && _bannerCreative)
        _bannerText->SetText(Say(_bannerCreative->headlineKey, _bannerCreative->headline) + " · " +
                             Say(_bannerCreative->lineKey, _bannerCreative->line));
}

// An empty answer, or the key itself handed back, counts as a missing translation: "ad_tag"
// answered with "ad_tag" gives "AD".
std::string HouseAds::Say(const char* key, const char* english) const {
    if (!Texts) return english;
    std::string text = Texts(key);
    return text.empty() || text == key ? english : text;
}

void HouseAds::BringToFront() { GetNode()->SetAsLastSibling(); }

void HouseAds::ShowCard(engine::Node* card, const Creative& creative) {
    // These paths must match the node names in BuildLayer. The lookups are unchecked, so renaming
    // a node there means changing it here too.
    card->Find("Card/Picture")->GetComponent<engine::Image>()->SetSprite(creative.picture);
    card->Find("Card/Headline")->GetComponent<engine::Text>()->SetText(Say(creative.headlineKey, creative.headline));
    card->Find("Card/Line")->GetComponent<engine::Text>()->SetText(Say(creative.lineKey, creative.line));
    const bool video = card == _video;
    card->Find("Card/AdTagText")
        ->GetComponent<engine::Text>()
        ->SetText(video ? Say("ad_video_tag", "VIDEO") : Say("ad_tag", "AD"));
    // Only the interstitial has a play button, hence the test.
    if (engine::Node* cta = card->Find("Card/PlayButton/Label"))
        cta->GetComponent<engine::Text>()->SetText(Say("play_now", "PLAY NOW"));
    card->SetActive(true);
    // Lifts the card above the banner inside the layer; BringToFront then lifts the whole layer
    // above its siblings.
    card->SetAsLastSibling();
    BringToFront();
}

void HouseAds::BuildLayer() {
    engine::Node* layer = GetNode();
    layer->Stretch();

    // The banner: a strip across the bottom, whatever the screen's height.
    _banner = layer->AddChild("Banner");
    // The anchors sit on both bottom corners, so the width of 0 in the size delta means the full
    // layer width, while the height is taken as given.
    _banner->SetAnchors({0, 0}, {1, 0});
    _banner->SetPivot({0.5f, 0});
    _banner->SetAnchoredPosition({0, 0});
    _banner->SetSizeDelta({0, kBannerHeight});
    _banner->AddComponent<engine::Image>(kBannerFace);
    _banner->AddComponent<engine::Button>()->OnClick.Add(this, [this] { OnBannerAdClicked.Raise(Info("banner")); });
    _bannerPicture = AddImage(_banner, "Picture", {-340, 0}, {70, 70}, Color::White(), 0);
    _bannerPicture->preserveAspect = true;
    _bannerText = AddLabel(_banner, "Text", {10, 0}, {560, 60}, "", 30, Color::White(), true);
    AddImage(_banner, "AdTag", {350, 0}, {64, 40}, kTag, 12);
    _bannerTag = AddLabel(_banner, "AdTagText", {350, 0}, {64, 40}, "AD", 24, kTagText, true);
    _banner->SetActive(false);

    // The two full-screen cards share one look.
    auto buildCard = [&](const char* name, bool video) {
        engine::Node* root = layer->AddChild(name);
        root->Stretch();
        root->AddComponent<engine::Image>(kBackdrop);  // takes every touch beneath the card
        engine::Node* card = AddImage(root, "Card", {0, 0}, {680, 940}, Color::White(), 44)->GetNode();
        AddImage(card, "AdTag", {-250, 412}, {120, 48}, kTag, 16);
        AddLabel(card, "AdTagText", {-250, 412}, {120, 48}, video ? "VIDEO" : "AD", 26, kTagText, true);
        auto* picture = AddImage(card, "Picture", {0, 140}, {340, 340}, Color::White(), 0);
        picture->preserveAspect = true;
        AddLabel(card, "Headline", {0, -120}, {600, 90}, "", 60, kInk, true);
        AddLabel(card, "Line", {0, -200}, {600, 60}, "", 32, kSoft, false);
        if (!video) {
            // Taking the offer counts as a click and goes back to the game it promotes.
            engine::Node* cta = AddNode(card, "PlayButton", {0, -340}, {380, 100});
            cta->AddComponent<engine::Image>(kTag)->cornerRadius = 50;
            cta->AddComponent<engine::Button>()->OnClick.Add(this, [this] {
                // A tap after the card has closed must stop here, since the next line reads the
                // placement. The click is raised before closing, while that placement still
                // exists.
                if (!_interstitialPlacement) return;
                OnInterstitialAdClicked.Raise(Info("interstitial", *_interstitialPlacement));
                CloseInterstitial();
            });
            AddLabel(cta, "Label", {0, 0}, {340, 80}, "PLAY NOW", 40, kTagText, true);
        }
        if (video) {
            AddImage(card, "ProgressBack", {0, -330}, {540, 20}, kBarBack, 10);
            // Same place and size as its back, and added after it so that it is drawn on top.
            _progress = AddImage(card, "Progress", {0, -330}, {540, 20}, kBar, 10);
            _progress->fillMethod = engine::FillMethod::Horizontal;
            _countdown = AddLabel(card, "Countdown", {0, -390}, {540, 60}, "", 38, kInk, true);
        }
        engine::Node* close = AddNode(card, "CloseButton", {278, 408}, {88, 88});  // a full-size touch target
        close->AddComponent<engine::Image>(Color::Rgb255(238, 240, 248))->cornerRadius = 44;
        // The handler outlives this function, so it holds video by value; a reference to the
        // parameter would dangle.
        close->AddComponent<engine::Button>()->OnClick.Add(this, [this, video] {
            if (video)
                CloseVideo(false);
            else
                CloseInterstitial();
        });
        AddLabel(close, "Label", {0, 0}, {88, 88}, "×", 52, kInk, true);
        root->SetActive(false);
        (video ? _video : _interstitial) = root;
    };
    buildCard("Interstitial", false);
    buildCard("RewardedVideo", true);
}

}  // namespace sdk
