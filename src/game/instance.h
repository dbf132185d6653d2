#pragma once
// Registration of a manager's or screen's static Instance. Each class states whether
// the first registered object keeps the slot or the last one takes it over; either
// way an object clears the slot when it is destroyed, so a new scene starts clean.
//
// ResetInstances is the one place that knows every slot and every other static of the
// game (the static events, the game state, the analytics list, the platform services it
// installs): it empties them all, as in a fresh process. A new slot or static gets its
// line there. The engine's own state has engine::ResetProcessState.
namespace game {

enum class InstanceRule { FIRST_WINS, LAST_WINS };

template <class T>
void RegisterInstance(T*& slot, T* self, InstanceRule rule) {
    if (!slot || rule == InstanceRule::LAST_WINS) slot = self;
}

template <class T>
void UnregisterInstance(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

void ResetInstances();

}  // namespace game
