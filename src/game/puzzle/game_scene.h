#pragma once
// The puzzle screen and the controller of play.
#include "game/ui/transitionable.h"

namespace game {

class GameScene : public Transitionable {
public:
    static inline GameScene* Instance = nullptr;  // the first one wins

    // Loads the chosen pack's progress record and its current puzzle into the screen.
    void LoadLevel();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game

namespace game {
// Builds the puzzle screen's nodes under `screen`.
void BuildGameSceneLayout(engine::Node* screen, GameScene& scene);
}  // namespace game
