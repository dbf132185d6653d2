#pragma once
// Pointer and keyboard input for the node tree.
//
// A touch goes to the topmost node under the point: children before their parent, the
// last child first; inactive nodes are skipped, and only nodes with a Graphic that is a
// raycast target can be hit (a full-screen image therefore blocks everything beneath).
// The hit node's nearest PointerHandler, itself or up its parents, gets the events.
// A click is a press and release on the same handler.
#include <string>

#include "engine/event/event.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vector2 /*world*/) {}
    virtual void OnPointerUp(Vector2 /*world*/) {}
    virtual void OnPointerClick(Vector2 /*world*/) {}
};

class Input {
public:
    // Positions are in reference space (the backend maps window pixels to it).
    static void PointerDown(Scene& scene, Vector2 world);
    static void PointerUp(Scene& scene, Vector2 world);
    // Down and up at one point.
    static void Tap(Scene& scene, Vector2 world);
    // The node a touch at this point would land on (nullptr if none).
    static Node* HitTest(Scene& scene, Vector2 world);
    // The component that a tap at this point would reach (nullptr if none).
    static Component* HandlerAt(Scene& scene, Vector2 world);

    // Key names follow SDL's ("A", "Backspace", "Return", "Escape", ...).
    static void KeyDown(const std::string& name);
    static void TextInput(const std::string& utf8);

    static Event<const std::string&>& OnKeyDown();
    static Event<const std::string&>& OnTextInput();
    // The platform's back key (Escape on desktop).
    static Event<>& OnBack();

    // Drops a press in progress and every listener (a fresh process).
    static void Reset();
};

}  // namespace engine
