#pragma once
// The attribution channel. Events are sent by the screens at the moment of the action;
// each carries the state of that moment (coin count, position in the current pack).
//
// Every parameter goes out twice with the same key and value, as a callback parameter
// and then as a partner parameter. An event's token is the configuration value
// "attribution_token_<EventName>" (for example "attribution_token_NewPlayer"); where none
// is configured the event name itself stands in, so the local event file stays readable.
// The application token is "attribution_app_token".
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class AttributionManager : public engine::Component {
public:
    static inline AttributionManager* Instance = nullptr;  // the last one wins

    // Starts the service with the player's privacy-terms grant as measurement consent;
    // completes in a later frame. A failure to start ends the task with it.
    engine::Task<> Load();
    // The service's identifier of this install, read on every access.
    std::string UserId() const;

    void NewPlayerEvent();
    void MoreAppClickedEvent();
    void RateTheAppEvent();
    void YoutubeClickedEvent();
    void IdleCoinsClickedEvent();
    // A rewarded video paid out / an interstitial was shown, at this placement.
    void VideoAdViewEvent(const std::string& location);
    void InterstitialAdViewEvent(const std::string& location);
    // The level-up panel was shown; pass the level number as the top bar shows it.
    void LevelUpEvent(int levelNumber);
    // A hint was applied (0 expose a letter, 1 remove letters, 2 quick solve), however
    // it was paid. Other codes send nothing. "PuzzleNumber" is that of the puzzle at
    // `gameIndex`, by default the pack's position (a quick solve has already moved it on).
    void ApplyHintEvent(int hintInt, std::optional<int32_t> gameIndex = std::nullopt);
    // Right after ApplyHintEvent; cost is what the hint cost in coins (0 for a video).
    void HintUsedEvent(int hintInt, int cost, std::optional<int32_t> gameIndex = std::nullopt);
    // A puzzle of the current pack was solved.
    void PuzzleCompleteLevelTypeEvent();
    // A puzzle was solved: the milestone event of the pack's new position, if it is one.
    void PuzzleCompleteEvent();

    // The tables behind the events: the pack's name in "Location" (empty for a value
    // outside the packs), the milestone event of a position (empty when none), the hint
    // name of a code (empty when none).
    static std::string PackName(int levelType);
    static std::string MilestoneEvent(int gameIndex);
    static std::string HintName(int hintInt);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    void Send(const std::string& eventName, const Parameters& parameters = {});
};

}  // namespace game
