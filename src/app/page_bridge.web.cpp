#include "app/page_bridge.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

namespace app {

namespace {
engine::Scene* g_scene = nullptr;
engine::SdlBackend* g_backend = nullptr;
const GameHooks* g_hooks = nullptr;
std::string g_reply;  // the last answer, alive until the next call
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
    engine::Rect r = node->WorldRect();
    engine::Vector2 a = g_backend->ReferenceToWindow({r.x, r.y + r.height});
    engine::Vector2 b = g_backend->ReferenceToWindow({r.x + r.width, r.y});
    nlohmann::json j = {
        {"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}, {"active", node->ActiveInHierarchy()}};
    g_reply = j.dump();
    return g_reply.c_str();
}
}
