#pragma once
// A small strip near the top of the screen that tells the player their progress
// cannot be saved ("Progress can't be saved: disk full"). It shows for a few seconds
// whenever the storage raises OnSaveFailed (once per run of failures), lets every
// touch through and covers nothing the player needs. A failure raised before the notice
// listened (a record that can't be read, found at start-up) shows when the notice starts.
// While it shows it stays drawn above the screens, which move to the top as they slide in.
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
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    // Just above the topmost screen of its parent (the screens sit beside it).
    void KeepAboveScreens();

    float _left = 0;
};

// The notice's nodes under `parent` (the scene root, above the screens).
SaveNotice* BuildSaveNotice(engine::Node* parent);

}  // namespace game
