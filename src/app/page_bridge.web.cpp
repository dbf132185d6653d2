#include "app/page_bridge.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/script_nodes.h"

namespace app {

namespace {
engine::Scene* g_scene = nullptr;
engine::SdlBackend* g_backend = nullptr;
const GameHooks* g_hooks = nullptr;
std::string g_reply;  // the last answer, alive until the next call

// A rect of the reference space as {"x","y","w","h"} in canvas CSS pixels.
nlohmann::json CanvasRect(const engine::Rect& r) {
    engine::Vector2 a = g_backend->ReferenceToWindow({r.x, r.y + r.height});
    engine::Vector2 b = g_backend->ReferenceToWindow({r.x + r.width, r.y});
    return {{"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}};
}
}  // namespace

void ShowGameToPage(engine::Scene& scene, engine::SdlBackend& backend, const GameHooks& hooks) {
    g_scene = &scene;
    g_backend = &backend;
    g_hooks = &hooks;
}

void HideGameFromPage() { g_scene = nullptr, g_backend = nullptr, g_hooks = nullptr; }

}  // namespace app

extern "C" {

// The game state as one JSON text, or "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* quibbo_state() {
    using namespace app;
    g_reply = g_hooks && g_hooks->dump ? g_hooks->dump() : "null";
    return g_reply.c_str();
}

// {"x","y","w","h","active"} of the node at `path`, in canvas CSS pixels; "null" when
// there is no such node.
EMSCRIPTEN_KEEPALIVE const char* quibbo_node_rect(const char* path) {
    using namespace app;
    engine::Node* node = g_scene && path ? g_scene->Find(path) : nullptr;
    if (!node || !g_backend) {
        g_reply = "null";
        return g_reply.c_str();
    }
    nlohmann::json j = CanvasRect(node->WorldRect());
    j["active"] = node->ActiveInHierarchy();
    g_reply = j.dump();
    return g_reply.c_str();
}

// What a script's `nodes` lists, as a JSON array: every active node in tree order as
// {"path","x","y","w","h","tap"} (canvas CSS pixels; tap: a tap at its centre reaches
// it); "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* quibbo_nodes() {
    using namespace app;
    if (!g_scene || !g_backend) {
        g_reply = "null";
        return g_reply.c_str();
    }
    nlohmann::json list = nlohmann::json::array();
    VisitActiveNodes(*g_scene, [&](const engine::Node& node, bool takesTaps) {
        nlohmann::json j = CanvasRect(node.WorldRect());
        j["path"] = ScriptPath(node);
        j["tap"] = takesTaps;
        list.push_back(std::move(j));
    });
    g_reply = list.dump();
    return g_reply.c_str();
}

// One frame on demand, drawn whole: a step of a sixtieth of a second and the full scene
// drawn to the canvas and shown (the performance figures time it while a puzzle plays).
EMSCRIPTEN_KEEPALIVE void quibbo_full_frame() {
    using namespace app;
    if (!g_scene || !g_backend) return;
    g_scene->Step(1.0f / 60);
    g_backend->Draw(*g_scene, true);
}
}
