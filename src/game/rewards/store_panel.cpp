/*
 * Opens and closes the store, picks its regular or sale list and hands purchases to the
 * IAPManager. Show takes the current time and the sale's end into _curDt and _saleDt, chooses the
 * list and starts the slide; Update then moves _curDt and the countdown forward until the end is
 * reached. _slides numbers every opening and closing, so a slide that finishes late can tell
 * whether it is still the latest.
 */
#include "game/rewards/store_panel.h"

#include <ctime>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "game/rewards/iap_manager.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"
#include "game/ui/transition_manager.h"

namespace game {

// Splits the value into UTC calendar fields and reads those fields back as local time. 86400
// becomes 2 January 1970, 00:00, which on a clock two hours ahead of UTC is the instant 79200.
// tm_year counts from 1900 and tm_mon from 0, hence the corrections.
std::optional<int64_t> StorePanel::SaleEnd(int64_t saleScreen) {
    if (saleScreen <= 0) return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(saleScreen);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return std::nullopt;
    return engine::FromLocal({utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec});
}

// Each unit is the whole count modulo the next larger one: 93784 s is 1 day, 26 hours % 24 = 2,
// 1563 minutes % 60 = 3, and 4 seconds.
std::string StorePanel::CountdownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t days = seconds / 86400;
    const int64_t hours = seconds / 3600 % 24;
    const int64_t minutes = seconds / 60 % 60;
    const int64_t secs = seconds % 60;
    return std::to_string(days) + " Days " + std::to_string(hours) + " Hours " + std::to_string(minutes) + " Mins " +
           std::to_string(secs) + " Seconds";
}

void StorePanel::Play(int sound) { PlaySound(static_cast<AudioManager::Names>(sound)); }

void StorePanel::RefreshAdRemoval() {
    const auto& local = Config::Instance().LocalData;
    const bool owned = local && local->StopAd == 1;
    // Both names are tried in both lists, though each list has only one of them, so a failed
    // lookup is normal and skipped.
    for (engine::Node* list : {RegularPanel, SalePanel}) {
        if (!list) continue;
        for (ProductNames name : {ProductNames::NO_AD, ProductNames::NO_AD_SALE}) {
            const char* member = name == ProductNames::NO_AD ? "NO_AD" : "NO_AD_SALE";
            engine::Node* button = list->Find(std::string(member) + "/BuyButton");
            if (!button) continue;
            if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(!owned);
            if (engine::Node* label = button->FindChild("Label"))
                if (auto* t = label->GetComponent<engine::Text>())
                    t->SetText(owned ? Localized("owned") : ProductOf(name).price);
        }
    }
}

void StorePanel::Show() {
    if (_isShowing) return;
    RefreshAdRemoval();
    _doUpdate = false;
    const auto& remote = Config::Instance().RemoteData;
    const std::optional<int64_t> saleEnd = SaleEnd(remote ? remote->SaleScreen : 0);
    _curDt = engine::Clock::Main().NowSeconds();
    // Without a sale this is 0, which the clock has long passed, so Update's guard keeps the
    // countdown idle.
    _saleDt = saleEnd.value_or(0);
    const bool sale = saleEnd && _curDt < _saleDt;
    if (SalePanel) SalePanel->SetActive(sale);
    if (RegularPanel) RegularPanel->SetActive(!sale);
    if (sale && SaleTimeTxt) SaleTimeTxt->SetText(CountdownText(_saleDt - _curDt));

    ++_slides;
    if (TransitionManager* slides = TransitionManager::Instance) {
        if (PlayPanel) slides->Transition(PlayPanel, TransitionType::CENTER_TO_LEFT, kSlideSeconds);
        slides->Transition(this, TransitionType::RIGHT_TO_CENTER, kSlideSeconds);
    } else {
        // With no slide to bring the store in, it has to be centred by hand, since the layout
        // parks it off screen.
        GetNode()->SetActive(true);
        GetNode()->SetAnchoredPosition({0, 0});
    }
    _isShowing = true;
    _doUpdate = true;
    Play(static_cast<int>(AudioManager::Names::WindowAppear));
    if (AdvertManager::Instance) AdvertManager::Instance->ToggleBannerAd(false);
}

void StorePanel::Hide() {
    if (!_isShowing) return;
    // If this close is slide 5 and the store is reopened before it ends, _slides becomes 6; the
    // callback then compares 5 with 6 and leaves the store active.
    const unsigned slide = ++_slides;
    if (TransitionManager* slides = TransitionManager::Instance) {
        if (PlayPanel) slides->Transition(PlayPanel, TransitionType::LEFT_TO_CENTER, kSlideSeconds);
        // Off screen the store rests inactive, unless it was opened again meanwhile.
        slides->Transition(this, TransitionType::CENTER_TO_RIGHT, kSlideSeconds, {}, [this, slide] {
            if (slide == _slides) GetNode()->SetActive(false);
        });
    } else {
        GetNode()->SetActive(false);
    }
    if (AdvertManager::Instance) AdvertManager::Instance->ToggleBannerAd(true);
    _isShowing = false;
    Play(static_cast<int>(AudioManager::Names::WindowDisappear));
}

void StorePanel::BuyCoin(int index) {
    // Checked before the cast below, so only values inside the product range reach BuyProduct.
    if (index < 0 || index >= kProductCount) {
        engine::Log::Error("store: " + std::to_string(index) + " is not a product");
        return;
    }
    if (!IAPManager::instance) {
        engine::Log::Error("store: no IAPManager; nothing can be bought");
        return;
    }
    IAPManager::instance->BuyProduct(static_cast<ProductNames>(index));
}

void StorePanel::Update(float) {
    if (!_doUpdate || _curDt >= _saleDt) return;  // no sale, or its end has passed: the last text stays
    // The refresh that reaches or passes the end still writes its text, which CountdownText holds
    // at zero; the guard above stops the next one.
    _curDt = engine::Clock::Main().NowSeconds();
    if (SaleTimeTxt) SaleTimeTxt->SetText(CountdownText(_saleDt - _curDt));
}

}  // namespace game
