/*
 * Walks the scene's active nodes depth first, each parent before its children, and tells a visitor
 * whether a tap at the node's centre would reach it. The listing prints what that walk reports,
 * with paths built from the node upwards.
 */
#include "app/script_nodes.h"

#include <cmath>

#include "engine/ui/input.h"

namespace app {

namespace {

void Visit(engine::Scene& scene, const engine::Node& node,
           const std::function<void(const engine::Node&, bool takesTaps)>& visit) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node& child = *node.Child(i);
        // Leaves out the whole subtree, as the recursion is below.
        if (!child.ActiveInHierarchy()) continue;
        const engine::Component* handler = engine::Input::HandlerAt(scene, child.WorldRect().Center());
        // The handler must sit on this very node: a label whose tap is taken by the button around
        // it gets false.
        visit(child, handler && handler->GetNode() == &child && OnScreen(child));
        Visit(scene, child, visit);
    }
}

}  // namespace

std::string ScriptPath(const engine::Node& node) {
    const engine::Node* parent = node.Parent();
    if (!parent) return {};
    int before = 0, same = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const engine::Node* sibling = parent->Child(i);
        if (sibling->Name() != node.Name()) continue;
        // The index counts earlier siblings of the same name from 0. Among Row, Gap, Row the last
        // becomes "Row[1]", while Gap stays bare.
        if (sibling == &node) before = same;
        ++same;
    }
    std::string part = node.Name();
    if (same > 1) part += "[" + std::to_string(before) + "]";
    // The root yields an empty path, so its name never appears.
    std::string up = ScriptPath(*parent);
    return up.empty() ? part : up + "/" + part;
}

bool OnScreen(const engine::Node& node) { return node.Root()->WorldRect().Contains(node.WorldRect().Center()); }

void VisitActiveNodes(engine::Scene& scene, const std::function<void(const engine::Node&, bool takesTaps)>& visit) {
    Visit(scene, *scene.Root(), visit);
}

void ListNodes(engine::Scene& scene, std::ostream& out) {
    VisitActiveNodes(scene, [&](const engine::Node& node, bool takesTaps) {
        const engine::Rect r = node.WorldRect();
        out << ScriptPath(node) << ' ' << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.width)
            << ' ' << std::lround(r.height) << ' ' << (takesTaps ? "tap" : "-") << '\n';
    });
    out.flush();
}

}  // namespace app
