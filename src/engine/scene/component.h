#pragma once
// Behaviour attached to a node. The engine calls the hooks in this order:
//
//   Awake      once: when the component is added to a node that is active in the
//              hierarchy, or else at the node's first activation in the hierarchy
//   OnEnable   each time the component becomes enabled and its node active in the
//              hierarchy (right after Awake the first time)
//   Start      once, in the first frame after that, before the component's first Update
//   Update     every frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, when its node is destroyed, if Awake ran
//
// Within one activation the nodes are visited parent first, children in order, and a
// node's components in the order they were added.
#include "engine/scene/node.h"

namespace engine {

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return _node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node active in the hierarchy.
    bool IsActiveAndEnabled() const { return _inEnabledState; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    void Refresh();  // brings the enabled state in line with node and flag
    void RunStart();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _inEnabledState = false;
    bool _destroyedHookRan = false;
};

}  // namespace engine
