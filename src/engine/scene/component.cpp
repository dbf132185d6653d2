/*
 * Decides when a component's hooks run, by comparing the state it should be in with the one last
 * reported and calling a hook only when they differ.
 */
#include "engine/scene/component.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
    Node::MarkChanged();
}

void Component::Refresh() {
    if (!_node || _destroyedHookRan) return;
    bool nodeActive = _node->ActiveInHierarchy();
    if (nodeActive && !_awoken) {
        // Set before the call, so an Awake that leads back into Refresh is not run twice.
        _awoken = true;
        Awake();
        // Awake may have deactivated the node or this component.
        nodeActive = _node->ActiveInHierarchy();
    }
    bool want = nodeActive && _enabled;
    if (want == _inEnabledState) return;
    _inEnabledState = want;
    if (want)
        OnEnable();
    else
        OnDisable();
}

void Component::RunStart() {
    if (_started) return;
    _started = true;
    Start();
}

}  // namespace engine
