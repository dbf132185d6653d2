#pragma once
// The backdrop behind the more-apps page. Show reports the visit and asks the native
// side for the page; the backdrop covers the game while the page shows and goes when
// the page's "back" link or the back key (through the puzzle screen) closes it.
#include "engine/scene/component.h"

namespace game {

class MoreAppDialog : public engine::Component {
public:
    void Show();
    void Hide();
    bool IsShowing() const { return GetNode()->ActiveInHierarchy(); }
    // The back key while the page shows: the page and the backdrop close. False when
    // nothing shows.
    bool HandleBack();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
