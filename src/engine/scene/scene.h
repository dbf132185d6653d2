#pragma once
// Owns the node tree and runs one frame of the game:
//   clock -> http replies -> due tasks -> Start of new components -> Update -> tweens -> free destroyed nodes.
// Input is delivered by the backend before Step, drawing after it.
#include <memory>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class Component;

class Scene {
public:
    static constexpr float kReferenceWidth = 800;
    static constexpr float kReferenceHeight = 1280;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The root spans the reference canvas; origin bottom-left, y up.
    Node* Root() const { return _root.get(); }
    Node* Find(std::string_view path) const { return _root->Find(path); }

    // Advances the main clock by realDeltaSeconds and runs one frame.
    void Step(float realDeltaSeconds);
    uint64_t FrameCount() const { return _frames; }

    // Destroyed nodes wait here until the end of the frame.
    void Bury(std::unique_ptr<Node> node);

private:
    void EmptyGraveyard();
    void RunComponents(float deltaTime);

    std::unique_ptr<Node> _root;
    std::vector<std::unique_ptr<Node>> _graveyard;
    std::vector<Component*> _frameList;
    uint64_t _frames = 0;
};

}  // namespace engine
