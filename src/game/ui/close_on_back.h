#pragma once
// The back key (Escape) closes the dialog it sits beside, the way its close button does,
// while the dialog is open and no full-screen ad covers it.
#include <functional>

#include "engine/scene/component.h"

namespace game {

class Dialog;

class CloseOnBack : public engine::Component {
public:
    game::Dialog* Dialog = nullptr;
    std::function<void()> Close;  // what the dialog's close button does

    void OnEnable() override;
    void OnDisable() override;
};

// Puts a CloseOnBack beside `dialog` that runs `close`.
void CloseDialogOnBack(game::Dialog* dialog, std::function<void()> close);

}  // namespace game
