/*
 * Keeps a tree in which each node owns its children and components, while _parent is a plain
 * pointer back. Activity is cached in _activeInHierarchy; SetActive, SetParent and Destroy send
 * changes down the subtree through RefreshActive, which has the components run their hooks.
 * Geometry is not cached: sizes, positions and matrices are worked out from the chain of parents
 * on every call. Changes to the tree or the transform are announced through MarkChanged.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

bool& Node::VisualsChanged() {
    static bool changed = true;
    return changed;
}

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children go first so that their components see a live parent while they die.
    _children.clear();
    _components.clear();
}

Node* Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    raw->_parent = this;
    raw->_activeInHierarchy = _activeInHierarchy;  // a new node has no components yet
    _children.push_back(std::move(child));
    MarkChanged();
    return raw;
}

// Hands ownership of the subtree to the caller, who must keep it or the nodes are freed. A root
// gives null. The cached activity is left as it was, for the caller to bring up to date.
std::unique_ptr<Node> Node::Detach() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

void Node::SetParent(Node* newParent) {
    if (!newParent || newParent == _parent || _destroyed) return;
    for (Node* p = newParent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    auto self = Detach();
    // A root is not owned by a parent, so there is nothing to move and it stays a root.
    if (!self) return;
    _parent = newParent;
    newParent->_children.push_back(std::move(self));
    // Runs once the node is in its new place, because hooks may fire here and look at the tree.
    RefreshActive(newParent->_activeInHierarchy);
    MarkChanged();
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    int from = SiblingIndex();
    // The index is the final position, counted without the node itself: in A B C D, moving A to 2
    // gives B C A D. Values out of range go to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
    MarkChanged();
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : _children)
        if (c->_name == name) return c.get();
    return nullptr;
}

// Follows child names from this node: "row[1]/icon" takes the second child named row, then its
// first icon. An empty path gives the node itself; a missing child or a malformed index gives
// null.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        int nth = 0;
        if (!part.empty() && part.back() == ']') {
            size_t open = part.rfind('[');
            if (open == std::string_view::npos) return nullptr;
            auto digits = part.substr(open + 1, part.size() - open - 2);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
            if (ec != std::errc{} || p != digits.data() + digits.size() || nth < 0) return nullptr;
            part = part.substr(0, open);
        }
        const Node* next = nullptr;
        for (auto& c : cur->_children) {
            // nth counts down only on children whose name matches, so the index is among
            // namesakes, not among all children.
            if (c->_name == part && nth-- == 0) {
                next = c.get();
                break;
            }
        }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

// The root's own name is left out: the root gives "", its child "a", a grandchild "a/b". No index
// is added, so for nodes with equal names Find leads to the first one.
std::string Node::Path() const {
    if (!_parent) return {};
    std::string up = _parent->Path();
    return up.empty() ? _name : up + "/" + _name;
}

Node* Node::Root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

const Node* Node::Root() const { return const_cast<Node*>(this)->Root(); }

Scene* Node::GetScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_scene;
}

// ---- activation ------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    _activeSelf = active;
    // A root counts as having an active parent.
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
    MarkChanged();
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroyed;
    if (now == _activeInHierarchy && now) {
        // Already active: children may still differ (after a reparent), so walk on.
        for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(true);
        return;
    }
    // Stored before any hook runs, since SetActive, SetParent and AddChild called from a hook read
    // this cached value. The loops below go by index because a hook may add components or
    // children, which would invalidate iterators.
    _activeInHierarchy = now;
    // Parent first on the way in, children first on the way out is what most UI
    // toolkits do; the documented order is parent first both ways, which keeps the
    // rule simple: visiting order is always the tree's pre-order.
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->Refresh();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(now);
}

// Runs OnDestroy on this node's components, then on the children's. A component that never ran
// Awake is passed over, and the flag is set before the call so that the hook cannot run again.
void Node::DestroyComponents() {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_awoken && !c->_destroyedHookRan) {
            c->_destroyedHookRan = true;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->DestroyComponents();
}

void Node::Destroy() {
    if (_destroyed) return;
    // Disable first (OnDisable through the subtree), then mark dead and destroy.
    if (_activeInHierarchy) {
        _activeSelf = false;
        // The nodes are not yet marked destroyed here, so OnDisable runs on a subtree that is
        // still whole.
        RefreshActive(false);
    }
    // The whole subtree is marked before the first OnDestroy runs. From then on SetActive,
    // SetParent and Destroy do nothing on these nodes, even when a hook calls them.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->_destroyed = true;
        n->_life.reset();
        for (auto& c : n->_children) stack.push_back(c.get());
    }
    DestroyComponents();
    MarkChanged();
    // Looked up before Detach, because GetScene climbs to the root for its answer and a detached
    // node no longer reaches it.
    Scene* scene = GetScene();
    auto self = Detach();
    if (!self) return;  // a root is destroyed by its owner
    if (scene) scene->Bury(std::move(self));
    // else: self goes out of scope here and is freed at once
}

// ---- rectangle transform -----------------------------------------------------------

void Node::SetAnchorMin(Vector2 v) {
    // Like the setters below, marks a change only when the value differs, so setting the same
    // value again causes no work.
    if (_anchorMin != v) {
        _anchorMin = v;
        MarkChanged();
    }
}
void Node::SetAnchorMax(Vector2 v) {
    if (_anchorMax != v) {
        _anchorMax = v;
        MarkChanged();
    }
}
void Node::SetAnchoredPosition(Vector2 v) {
    if (_anchoredPosition != v) {
        _anchoredPosition = v;
        MarkChanged();
    }
}
void Node::SetSizeDelta(Vector2 v) {
    if (_sizeDelta != v) {
        _sizeDelta = v;
        MarkChanged();
    }
}
void Node::SetPivot(Vector2 v) {
    if (_pivot != v) {
        _pivot = v;
        MarkChanged();
    }
}
void Node::SetLocalScale(Vector3 v) {
    if (_localScale != v) {
        _localScale = v;
        MarkChanged();
    }
}
void Node::SetRotationZ(float degrees) {
    if (_rotationZ != degrees) {
        _rotationZ = degrees;
        MarkChanged();
    }
}

void Node::Stretch() {
    // The anchors span the whole parent and nothing is added, so the size follows the parent's.
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void Node::Place(Vector2 position, Vector2 size) {
    // With both anchors on one point the parent's size drops out: size is taken as it is, and
    // position is the pivot's offset from the parent's centre.
    SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

static Vector2 ParentSize(const Node* parent) { return parent ? parent->Size() : Vector2{0, 0}; }

// The share of the parent between the anchors plus a fixed part: in a parent 400 wide, anchors
// 0.25 and 0.75 with a delta of 20 give 220. Without a parent the size is just _sizeDelta.
Vector2 Node::Size() const {
    Vector2 ps = ParentSize(_parent);
    return ps * (_anchorMax - _anchorMin) + _sizeDelta;
}

// Solves Size for the delta: for a width of 300 in that parent it stores 300 - 200 = 100. If the
// anchors are apart, the size still changes with the parent later.
void Node::SetSize(Vector2 size) {
    Vector2 ps = ParentSize(_parent);
    SetSizeDelta(size - ps * (_anchorMax - _anchorMin));
}

// The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
Rect Node::LocalRect() const {
    Vector2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vector2 Node::LocalPosition() const {
    if (!_parent) return _anchoredPosition;
    Rect pr = _parent->LocalRect();
    // The pivot picks the reference point between the anchors. With anchors 0.25 and 0.75 and
    // pivot 0 it is 0.25; in a parent 400 wide with a centred pivot that lies at -200 + 100 =
    // -100, and an anchored position of 10 gives -90.
    Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return pr.Min() + pr.Size() * anchor + _anchoredPosition;
}

Affine Node::LocalMatrix() const { return Affine::Trs(LocalPosition(), _rotationZ, {_localScale.x, _localScale.y}); }

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    return m;
}

Vector2 Node::WorldPosition() const { return WorldMatrix().Apply({0, 0}); }

void Node::SetWorldPosition(Vector2 world) {
    Vector2 inParent = _parent ? _parent->WorldToLocal(world) : world;
    // LocalPosition contains _anchoredPosition as a plain sum, so adding the missing distance
    // lands exactly there whatever the anchors are.
    SetAnchoredPosition(_anchoredPosition + (inParent - LocalPosition()));
}

// The upright box around the four transformed corners. Under rotation it is larger than the node:
// a 2 x 2 square turned by 45 degrees gives about 2.83 x 2.83.
Rect Node::WorldRect() const {
    Affine m = WorldMatrix();
    Rect r = LocalRect();
    Vector2 c[4] = {m.Apply(r.Min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.Max()), m.Apply({r.x, r.y + r.height})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 Node::WorldToLocal(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }

bool Node::ContainsWorldPoint(Vector2 world) const {
    // A scale of zero here or in a parent leaves the matrix without an inverse; such a node
    // contains no point.
    if (WorldMatrix().Determinant() == 0) return false;
    return LocalRect().Contains(WorldToLocal(world));
}

// ---- components ------------------------------------------------------------------

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_node = this;
    _components.push_back(std::move(component));
    // May run Awake and OnEnable at once, so _node and the list entry are set beforehand. On a
    // destroyed node the component is stored without being woken.
    if (!_destroyed) c->Refresh();
    MarkChanged();
}

}  // namespace engine
