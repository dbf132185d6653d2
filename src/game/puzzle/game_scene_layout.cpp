// Layout of the puzzle screen: for now only its background; the play screen's panels
// are laid out with the puzzle controller.
#include "engine/ui/image.h"
#include "game/puzzle/game_scene.h"

namespace game {

void BuildGameSceneLayout(engine::Node* screen, GameScene& /*scene*/) {
    screen->Stretch();
    screen->AddComponent<engine::Image>(engine::Color::Rgb255(238, 244, 250));
}

}  // namespace game
