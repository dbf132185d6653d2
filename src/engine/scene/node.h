#pragma once
// A scene object: a name, an active flag, a parent with ordered children and a
// rectangle transform in the parent's space.
//
// Coordinates are the 800 x 1280 reference canvas with y pointing up. A node's local
// space has its origin at its pivot; its rectangle spans -pivot*size .. (1-pivot)*size.
// The pivot sits at the anchor reference point (the anchors lerped by the pivot inside
// the parent's rectangle) plus the anchored position. Size is the anchor span of the
// parent plus sizeDelta, as in most UI toolkits.
//
// Children draw in order: the last child is drawn on top and is the first to be offered
// a touch.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/vector.h"

namespace engine {

class Component;
class Scene;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity and hierarchy -------------------------------------------------
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Node* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    // Creates a child as the last sibling.
    Node* AddChild(std::string name);
    // Moves this node under newParent as its last child, keeping its local values.
    void SetParent(Node* newParent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // First child with this name (direct children only).
    Node* FindChild(std::string_view name) const;
    // Path of names joined by "/", each optionally followed by "[i]" meaning the i-th
    // child (from 0) carrying that name. Inactive nodes are found too.
    Node* Find(std::string_view path) const;
    // Names from the root's child down to this node, joined by "/".
    std::string Path() const;
    Node* Root();
    const Node* Root() const;
    Scene* GetScene() const;

    // ---- activation -------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Disables and destroys the node and its subtree. The node leaves its parent at
    // once; its memory is released at the end of the scene's frame (immediately when
    // the node is not in a scene). Tweens bound to it die with it.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    // Expires when the node is destroyed. Tweens and callbacks hold a weak reference.
    std::weak_ptr<void> LifeToken() const { return _life; }

    // ---- rectangle transform -----------------------------------------------------
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 Pivot() const { return _pivot; }
    Vector3 LocalScale() const { return _localScale; }
    float RotationZ() const { return _rotationZ; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetPivot(Vector2 v);
    void SetLocalScale(Vector3 v);
    void SetRotationZ(float degrees);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();
    // Fixed-size node centred on (x, y) of the parent's centre.
    void Place(Vector2 position, Vector2 size);

    // Size of the node's rectangle (parent's anchor span plus sizeDelta).
    Vector2 Size() const;
    // Sets sizeDelta so that Size() becomes size.
    void SetSize(Vector2 size);
    // Rectangle in the node's own space (origin at the pivot).
    Rect LocalRect() const;
    // Position of the pivot in the parent's space.
    Vector2 LocalPosition() const;
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    // World position of the pivot.
    Vector2 WorldPosition() const;
    // Moves the node so that its pivot lands on a world position.
    void SetWorldPosition(Vector2 world);
    // Axis-aligned bounds of the world-space corners.
    Rect WorldRect() const;
    Vector2 WorldToLocal(Vector2 world) const;
    // Whether a world point lies inside the node's rectangle (rotation included).
    bool ContainsWorldPoint(Vector2 world) const;

    // ---- components -------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Set by any change that alters what is drawn; the window loop redraws only then.
    static bool& VisualsChanged();

private:
    friend class Component;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void DestroyComponents();
    std::unique_ptr<Node> Detach();
    static void MarkChanged() { VisualsChanged() = true; }

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // only set on a scene's root
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);

    Vector2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    Vector2 _pivot{0.5f, 0.5f};
    Vector3 _localScale{1, 1, 1};
    float _rotationZ = 0;
};

}  // namespace engine
