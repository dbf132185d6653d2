#pragma once
// The first-play tutorial: four steps over the play screen, each with its explanation
// card and one area of the screen raised above a dimming layer (the clue pictures, the
// answer slots, the letter tray, the hint buttons), with a touch blocker above all so
// the area itself cannot be used while it is explained.
//
// Every level load calls Show(0) until the player finishes the last step; from then on
// Show does nothing. Tapping a card goes on to the next step (Return does the same),
// and the last step or the skip button ends the tutorial for good. While it shows, the
// top bar above the play screen is locked too, so the store or the menu cannot open
// beneath the explanation.
#include <string>

#include "engine/scene/component.h"

namespace game {

class PlayPanel;
class TopPanel;

class TutorialPanel : public engine::Component {
public:
    game::PlayPanel* PlayPanel = nullptr;
    game::TopPanel* TopPanel = nullptr;
    engine::Node* Step1 = nullptr;  // the clue pictures
    engine::Node* Step2 = nullptr;  // the answer slots
    engine::Node* Step3 = nullptr;  // the letter tray
    engine::Node* Step4 = nullptr;  // the hint buttons

    // Shows step `index` (0 to 3) unless the tutorial has been finished; any other
    // index shows no step but still activates the panel.
    void Show(int index);
    // Finishes the tutorial: the screen is put back and the panel never shows again.
    void End();
    // What the card of the step on show does when tapped: the next step, or the end.
    void Next();
    // The step on show, -1 when none.
    int CurrentStep() const { return _step; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnKey(const std::string& name);

    int _step = -1;
};

// Builds the tutorial's cards under `screen` (above the play panel `play`).
TutorialPanel* BuildTutorialLayout(engine::Node* screen, game::PlayPanel* play);

}  // namespace game
