#pragma once
// The hint offer: names the hint, shows its price, and lets the player pay with coins
// or with a rewarded video. Opened by the play screen's three hint buttons.
//
// While it is enabled it listens for rewarded-video successes, so only a video watched
// from here pays a hint. Keys while it is open: Enter takes the coin button, Escape
// closes it.
//
// Removing letters when no filler tile is left in the tray would be refused after the
// payment, so then neither button is offered and a note says why.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/dialog.h"

namespace game {

class AdvertManager;

class HintDialog : public Dialog {
public:
    static constexpr float kOffAlpha = 0.45f;  // a way to pay that is off, faded whole

    engine::Text* Title = nullptr;
    std::vector<std::string> IconSprites;  // by hint number
    engine::Image* Icon = nullptr;
    engine::Text* CoinValue = nullptr;
    engine::Button* UseCoinButton = nullptr;
    engine::Button* VideoButton = nullptr;
    engine::Text* Note = nullptr;  // why nothing is offered, when that is so

    void ShowExposeLetter();
    void ShowRemoveLetter();
    void ShowQuickSolve();
    // The video button's state, then the dialog opens.
    void Show() override;
    void Hide();
    void OnUseCoinClick();
    void OnWatchVideoClick();

    int HintType() const { return _hintType; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open(int hint);
    void AfterVideoWatchSuccess();
    void OnKey(const std::string& name);
    void OnBack();
    bool Covered() const;

    int _hintType = -1;
    bool _rewardedVideoAdUsed = false;
    AdvertManager* _listeningTo = nullptr;
    std::weak_ptr<void> _listeningLife;
};

// Builds the hint dialog under `parent` (closed) and returns it.
HintDialog* BuildHintDialogLayout(engine::Node* parent);

}  // namespace game
