#pragma once
// The shared holder through which screens reach the dialogs that belong to no single
// screen.
#include "engine/scene/component.h"

namespace game {

class HintDialog;
class LanguageDialog;
class ClaimCoinDialog;
class YoutubeDialog;
class SupportDialog;
class SignoutDialog;

class DialogManager : public engine::Component {
public:
    static inline DialogManager* Instance = nullptr;  // the first one wins

    game::HintDialog* HintDialog = nullptr;
    game::LanguageDialog* LanguageDialog = nullptr;
    game::ClaimCoinDialog* ClaimCoinDialog = nullptr;
    game::YoutubeDialog* YoutubeDialog = nullptr;
    game::SupportDialog* SupportDialog = nullptr;
    game::SignoutDialog* SignoutDialog = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
