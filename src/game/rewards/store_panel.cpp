#include "game/rewards/store_panel.h"

namespace game {

bool StorePanel::IsShowing() const { return GetNode()->ActiveSelf(); }

void StorePanel::Show() { GetNode()->SetActive(true); }

void StorePanel::Hide() { GetNode()->SetActive(false); }

}  // namespace game
