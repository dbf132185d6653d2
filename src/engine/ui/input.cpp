/*
 * Turns pointer and key events into calls on scene components and listeners. A press hit-tests the
 * tree, walks up to the nearest active PointerHandler and stores it in file-wide state. The
 * release works from that stored press, so PointerUp delivers nothing unless a PointerDown found a
 * handler before it. Key and text events go straight to their listeners without touching the
 * scene.
 */
#include "engine/ui/input.h"

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The handler is a raw pointer, usable only while life, the token of its node, has not expired.
struct Press {
    std::weak_ptr<void> life;
    Component* handler = nullptr;
};
Press g_press;

bool BlocksRaycasts(const Node* n) {
    if (auto* g = n->GetComponent<CanvasGroup>()) return g->blocksRaycasts;
    return true;
}

// An inactive node, or one whose group does not block raycasts, returns before its children are
// tried, so its whole subtree is out of reach.
Node* Hit(Node* n, Vector2 world) {
    if (!n->ActiveInHierarchy() || !BlocksRaycasts(n)) return nullptr;
    for (size_t i = n->ChildCount(); i-- > 0;)
        if (Node* h = Hit(n->Child(i), world)) return h;
    for (auto& c : n->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && n->ContainsWorldPoint(world)) return n;
    }
    return nullptr;
}

Component* HandlerFor(Node* n) {
    for (; n; n = n->Parent())
        for (auto& c : n->Components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

}  // namespace

Node* Input::HitTest(Scene& scene, Vector2 world) { return Hit(scene.Root(), world); }

Component* Input::HandlerAt(Scene& scene, Vector2 world) {
    Node* hit = HitTest(scene, world);
    return hit ? HandlerFor(hit) : nullptr;
}

void Input::PointerDown(Scene& scene, Vector2 world) {
    Node::VisualsChanged() = true;
    g_press = {};
    Node* hit = HitTest(scene, world);
    Component* h = hit ? HandlerFor(hit) : nullptr;
    if (!h) return;
    g_press = {h->GetNode()->LifeToken(), h};
    dynamic_cast<PointerHandler*>(h)->OnPointerDown(world);
}

void Input::PointerUp(Scene& scene, Vector2 world) {
    Node::VisualsChanged() = true;
    // Copied and cleared before any callback runs, so a press started from inside OnPointerUp is
    // not wiped afterwards.
    Press press = g_press;
    g_press = {};
    if (!press.handler || press.life.expired()) return;
    auto* ph = dynamic_cast<PointerHandler*>(press.handler);
    ph->OnPointerUp(world);
    // OnPointerUp may have destroyed the node, so the token is checked again before the handler is
    // touched.
    if (press.life.expired()) return;
    Node* hit = HitTest(scene, world);
    if (hit && HandlerFor(hit) == press.handler && press.handler->IsActiveAndEnabled()) ph->OnPointerClick(world);
}

void Input::Tap(Scene& scene, Vector2 world) {
    PointerDown(scene, world);
    PointerUp(scene, world);
}

Event<const std::string&>& Input::OnKeyDown() {
    static Event<const std::string&> e;
    return e;
}
Event<const std::string&>& Input::OnTextInput() {
    static Event<const std::string&> e;
    return e;
}
Event<>& Input::OnBack() {
    static Event<> e;
    return e;
}

void Input::KeyDown(const std::string& name) {
    Node::VisualsChanged() = true;
    OnKeyDown().Raise(name);
    if (name == "Escape" || name == "AC Back") OnBack().Raise();
}

void Input::TextInput(const std::string& utf8) {
    Node::VisualsChanged() = true;
    OnTextInput().Raise(utf8);
}

void Input::Reset() {
    g_press = {};
    OnKeyDown().Clear();
    OnTextInput().Clear();
    OnBack().Clear();
}

}  // namespace engine
