/*
 * Turns game moments into named attribution events and hands them to the attribution service. Load
 * starts the service with the stored privacy grant. The event methods then gather their parameters
 * from their arguments and from Config, using small lookup tables for pack, milestone and hint
 * names, and pass them on to Send. An event whose pack, position or hint code cannot be resolved
 * is dropped without a log line. Send looks up the token, logs the event and contains any standard
 * exception that tracking throws, so gameplay goes on.
 */
#include "game/services/attribution_manager.h"

#include <optional>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/instance.h"
#include "game/services/consent_manager.h"
#include "game/state/config.h"
#include "sdk/attribution/attribution.h"

namespace game {

namespace {

// Matched against the zero-based pack position as it stands, without the +1 that "PuzzleNumber"
// gets. The numbers are also part of the event names and so of their token settings; changing one
// here needs a matching setting.
constexpr int kMilestones[] = {9, 19, 29, 39, 49, 99, 149, 499, 999, 1999};

// Before the local data is loaded the balance is reported as 0, so the event still goes out.
int32_t CoinCount() {
    auto& local = Config::Instance().LocalData;
    return local ? local->CoinCount : 0;
}

// The position of the pack being played, or nothing before a pack is loaded.
std::optional<int32_t> GameIndex() {
    auto& data = Config::Instance().GameData;
    if (!data) return std::nullopt;
    return data->GameIndex;
}

}  // namespace

void AttributionManager::Awake() { RegisterInstance(Instance, this, InstanceRule::LAST_WINS); }
void AttributionManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> AttributionManager::Load() {
    sdk::AttributionConfig config;
    config.appToken = engine::Settings::Main().GetString("attribution_app_token");
    config.environment = "production";
    config.allowSuppressLogLevel = true;
    // Without a consent manager the answer is no grant. The grant is read at this moment, so a
    // player's answer counts only if it was stored before Load runs.
    bool consent = ConsentManager::Instance ? ConsentManager::Instance->PrivacyTermsGranded() : false;
    sdk::IAttribution& service = sdk::Attribution();
    // Consent is handed over before Start, so that the service does not begin with another consent
    // state.
    service.SetMeasurementConsent(consent);
    service.Start(config);
    co_await engine::NextFrame{};
}

std::string AttributionManager::UserId() const { return sdk::Attribution().DeviceId(); }

// The switch has no default: a value outside the listed packs falls through to the empty string,
// which PuzzleCompleteLevelTypeEvent takes as "send nothing". A new pack needs a case here before
// its solves are reported.
std::string AttributionManager::PackName(int levelType) {
    switch (static_cast<LevelType>(levelType)) {
        case LevelType::EN:
            return "English";
        case LevelType::DE:
            return "German";
        case LevelType::ES:
            return "Spanish";
        case LevelType::FR:
            return "French";
        case LevelType::IT:
            return "Italian";
        case LevelType::BEST_OF_2016:
            return "Best_Of_2016";
        case LevelType::BEST_OF_2017:
            return "Best_Of_2017";
        case LevelType::BEST_OF_2018:
            return "Best_Of_2018";
        case LevelType::BEST_OF_2019:
            return "Best_Of_2019";
    }
    return "";
}

// Only an exact match counts: position 9 gives "PuzzleComplete9", while 10 gives "" and
// PuzzleCompleteEvent then sends nothing.
std::string AttributionManager::MilestoneEvent(int gameIndex) {
    for (int m : kMilestones)
        if (m == gameIndex) return "PuzzleComplete" + std::to_string(m);
    return "";
}

std::string AttributionManager::HintName(int hintInt) {
    switch (hintInt) {
        case 0:
            return "ExposeALetter";
        case 1:
            return "RemoveLetters";
        case 2:
            return "QuickSolve";
        default:
            return "";
    }
}

void AttributionManager::Send(const std::string& eventName, const Parameters& parameters) {
    // The second argument is the fallback, so an event without a configured token is sent under
    // its own name.
    std::string token = engine::Settings::Main().GetString("attribution_token_" + eventName, eventName);
    sdk::AttributionEvent event(token);
    std::string line = "attribution: " + eventName;
    // One pass fills the log line and both parameter sets, in the caller's order. A level-up to 5
    // with 120 coins logs "attribution: LevelUp LevelNumber=5 CoinBalance=120".
    for (const auto& [key, value] : parameters) {
        line += " " + key + "=" + value;
        event.AddCallbackParameter(key, value);
        event.AddPartnerParameter(key, value);
    }
    engine::Log::Message(line);
    // A failure to track is logged with the event's name and goes no further, since the callers
    // are in the middle of a game action.
    try {
        sdk::Attribution().TrackEvent(event);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "attribution event " + eventName);
    }
}

void AttributionManager::NewPlayerEvent() { Send("NewPlayer"); }
void AttributionManager::MoreAppClickedEvent() { Send("MoreAppClicked"); }
void AttributionManager::RateTheAppEvent() { Send("RateTheApp"); }
void AttributionManager::YoutubeClickedEvent() { Send("YoutubeClicked"); }
void AttributionManager::IdleCoinsClickedEvent() { Send("IdleCoinsClicked"); }

void AttributionManager::VideoAdViewEvent(const std::string& location) {
    Send("VideoAdView", {{"Location", location}});
}

void AttributionManager::InterstitialAdViewEvent(const std::string& location) {
    Send("InterstitialAdView", {{"Location", location}});
}

void AttributionManager::LevelUpEvent(int levelNumber) {
    Send("LevelUp", {{"LevelNumber", std::to_string(levelNumber)}, {"CoinBalance", std::to_string(CoinCount())}});
}

void AttributionManager::ApplyHintEvent(int hintInt, std::optional<int32_t> gameIndex) {
    static const char* const kEvents[] = {"ApplyHintExposeALetter", "ApplyHintRemoveLetters", "ApplyHintQuickSolve"};
    // The test is for presence, not for value: a passed position of 0 is used and does not fall
    // back to the pack's position.
    auto index = gameIndex ? gameIndex : GameIndex();
    // The range check must come before kEvents is indexed, as the array has entries for codes 0 to
    // 2 only.
    if (hintInt < 0 || hintInt > 2 || !index) return;
    // Positions count from zero and puzzle numbers from one, so position 4 is sent as "5".
    Send(kEvents[hintInt], {{"PuzzleNumber", std::to_string(*index + 1)}});
}

void AttributionManager::HintUsedEvent(int hintInt, int /*cost*/, std::optional<int32_t> gameIndex) {
    // The cost travels in the analytics event "hint_used"; this one names the hint.
    std::string name = HintName(hintInt);
    auto index = gameIndex ? gameIndex : GameIndex();
    if (name.empty() || !index) return;
    Send("HintUsed", {{"PuzzleNumber", std::to_string(*index + 1)}, {"HintName", name}});
}

void AttributionManager::PuzzleCompleteLevelTypeEvent() {
    std::string pack = PackName(static_cast<int>(Config::Instance().CurrentLevelType));
    if (pack.empty()) return;
    Send("PuzzleCompleteLevelType", {{"Location", pack}});
}

void AttributionManager::PuzzleCompleteEvent() {
    // The position is read at the time of the call, so this belongs after the pack has moved on:
    // solving the puzzle at position 8 moves it to 9, which is a milestone.
    auto index = GameIndex();
    if (!index) return;
    std::string milestone = MilestoneEvent(*index);
    if (milestone.empty()) return;
    Send(milestone, {{"CoinBalance", std::to_string(CoinCount())}});
}

}  // namespace game
