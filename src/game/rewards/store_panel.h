#pragma once
// The coin store: it slides in from the right while the puzzle view slides out to the
// left, and shows the regular list of products or, while a remotely scheduled sale runs,
// the sale list with a countdown to the sale's end. The list is chosen when the store
// opens and stays while it is open. Each product button buys through the IAPManager.
//
// The sale's end is RemoteData.SaleScreen, seconds since the epoch read as a UTC
// calendar time and taken as that date and time on the local clock; 0 or any time
// already past means no sale.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/ui/transitionable.h"

namespace game {

enum class ProductNames : int;

class StorePanel : public Transitionable {
public:
    static constexpr float kSlideSeconds = 0.25f;

    Transitionable* PlayPanel = nullptr;  // the puzzle view that makes way for the store
    engine::Node* RegularPanel = nullptr;
    engine::Node* SalePanel = nullptr;
    engine::Text* SaleTimeTxt = nullptr;

    bool IsShowing() const { return _isShowing; }
    // Opening while open and closing while closed change nothing.
    void Show() override;
    void Hide() override;
    // The product buttons' handler; index is the product's ProductNames value.
    void BuyCoin(int index);

    // The local time the sale of saleScreen ends, or nothing when there is no sale time.
    static std::optional<int64_t> SaleEnd(int64_t saleScreen);
    // "1 Days 2 Hours 3 Mins 4 Seconds"; a span below zero reads as zero.
    static std::string CountdownText(int64_t seconds);

protected:
    void Update(float deltaTime) override;

public:
    // The ad-removal buttons read "OWNED" and do nothing once ads are removed: at every
    // opening, and at once when the removal is bought with the store open.
    void RefreshAdRemoval();

private:
    void Play(int sound);
    bool _isShowing = false;
    int64_t _saleDt = 0;
    int64_t _curDt = 0;
    bool _doUpdate = false;
    unsigned _slides = 0;  // slides so far; a closing slide deactivates only if it is the last
};

// "StorePanel": the store over the puzzle screen, below the top bar (full screen,
// inactive, off to the right), with "RegularPanel" and "SalePanel" (its
// "SaleTimeTxt") of product rows "<member>/BuyButton".
StorePanel* BuildStorePanelLayout(engine::Node* screen);

}  // namespace game
