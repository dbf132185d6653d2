#pragma once
// The flying coins: every reward reaches the top bar's counter through this layer. Show
// throws up to 40 coins from a point of the screen, one every 0.12 seconds; each pops up,
// flies to the top bar's coin icon, clinks and raises the counter by one. Amounts above
// 40 add the rest to the counter in one step after the last coin. The reward itself is
// credited by the caller's end callback, when the last coin has landed.
//
// The layer lies over the whole puzzle screen and takes every touch while coins fly, so
// the player cannot start a second reward before the coins of the first have landed. A
// flight that lets touches through (the chest room's, where the next chest may be opened
// while the last one's coins fly) leaves the screen beneath live, unless a flight that
// takes them is under way at the same time.
//
// Coins are pooled under the layer and never destroyed; a coin is free again once it has
// landed and its clink is over (its one-shot sound hides it).
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"
#include "engine/ui/particles.h"

namespace game {

class EarnCoinAnimPanel : public engine::Component {
public:
    static constexpr int kMaxFlyingCoins = 40;
    static constexpr float kFirstCoinDelay = 0.02f;
    static constexpr float kCoinInterval = 0.12f;
    static constexpr float kPopSeconds = 0.05f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr int kBurstParticles = 40;

    // Makes one coin node under the given parent; it carries an audio player with the
    // clink and a DeactivateAfterPlayingSound.
    std::function<engine::Node*(engine::Node* parent)> AnimCoinTemplate;
    // The coin icon of the top bar, where every coin lands.
    engine::Node* TopPanelCoinTransform = nullptr;
    // Every coin made so far, in the order they were made.
    std::vector<engine::Node*> CoinPool;
    // Bursts where the coins take off.
    engine::ParticleBurst* CoinRewardParticle = nullptr;

    enum class Touches { TAKEN, LET_THROUGH };

    // Flies `count` coins from fromPos (world space) to the top bar's coin icon. OnStep
    // runs as each coin lands, OnEnd once after the last one (on the next tween update
    // when there are none). Returns at once.
    void Show(int count, engine::Vector3 fromPos, std::function<void()> OnStep = nullptr,
              std::function<void()> OnEnd = nullptr, Touches touches = Touches::TAKEN);
    // Whether the layer takes the touches now (coins of a flight that takes them fly).
    bool TakesTouches() const;

private:
    engine::Node* TakeCoin();
    bool IsFree(engine::Node* coin) const;
    void Land(engine::Node* coin);
    void RaiseCounter(int value);

    struct Flight {
        engine::SequencePtr timeline;
        Touches touches;
    };
    // Drops the flights that are over; the layer takes touches while one that takes them runs.
    void Prune(const engine::Sequence* ended);

    std::unordered_set<engine::Node*> _flying;  // taken and not landed yet
    std::vector<Flight> _flights;               // under way
    bool _reportedNoTemplate = false;
};

}  // namespace game
