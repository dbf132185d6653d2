#pragma once
// The choice of the interface language, opened from the side menu. Choosing a language
// (also the one in use) saves it, moves play to that language's pack at its saved
// position, refreshes every label and closes both the dialog and the side menu.
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/node.h"
#include "game/ui/dialog.h"

namespace game {

class LanguageDialog : public Dialog {
public:
    // Raised when a language is chosen, once it is saved and the current pack is the
    // language's, before the labels change: the puzzle screen loads that pack's puzzle
    // and closes the side menu on it.
    static inline engine::Event<> OnChosen;

    // Check marks, index = LangType value.
    std::vector<engine::Node*> CheckBoxFilled;

    void Show() override;
    // Bound to the five language buttons; l is a LangType value.
    void Select(int l);
    void Hide();

private:
    void ShowCheck(int l);
};

}  // namespace game
