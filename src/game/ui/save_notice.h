#pragma once
// A small strip near the top of the screen that tells the player their progress
// cannot be saved ("Progress can't be saved: disk full"). It shows for a few seconds
// whenever the storage raises OnSaveFailed (once per run of failures), lets every
// touch through and covers nothing the player needs.
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class SaveNotice : public engine::Component {
public:
    static constexpr float kShowSeconds = 4;

    engine::Node* Strip = nullptr;  // shown while the notice is up
    engine::Text* Label = nullptr;

    void Show(const std::string& reason);
    bool IsShowing() const { return Strip && Strip->ActiveSelf(); }
    // The text shown for a reason.
    static std::string TextFor(const std::string& reason);

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    float _left = 0;
};

// The notice's nodes under `parent` (the scene root, above the screens).
SaveNotice* BuildSaveNotice(engine::Node* parent);

}  // namespace game
