#pragma once
// The welcome screen: a play button for the pack of the player's language and four
// buttons for the best-of packs.
#include "game/ui/transitionable.h"

namespace game {

class WelcomeScene : public Transitionable {
public:
    static inline WelcomeScene* Instance = nullptr;  // the first one wins

    // Plays the pack of the interface language.
    void PlayNow();
    // Plays the pack with this LevelType value (2016 ... 2019 from the best-of buttons).
    void PlayBestOf(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadGame();
};

// Builds the welcome screen's nodes under `screen` and binds its buttons.
void BuildWelcomeLayout(engine::Node* screen, WelcomeScene& welcome);

}  // namespace game
