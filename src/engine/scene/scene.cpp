#include "engine/scene/scene.h"

#include <exception>

#include "engine/net/http.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Scene::Scene() : _root(std::make_unique<Node>("Root")) {
    _root->_scene = this;
    _root->SetAnchors({0, 0}, {0, 0});
    _root->SetPivot({0, 0});
    _root->SetSizeDelta({kReferenceWidth, kReferenceHeight});
}

Scene::~Scene() {
    // As when a node is destroyed: everything still enabled is disabled first (handlers
    // registered on class-wide events go away), then the destroy hooks run, before the
    // memory goes.
    _root->SetActive(false);
    _root->DestroyComponents();
    EmptyGraveyard();
    _root.reset();
    EmptyGraveyard();
    // A component's start-up still under way ends with it.
    EndOrphanedTasks();
}

void Scene::Bury(std::unique_ptr<Node> node) { _graveyard.push_back(std::move(node)); }

void Scene::EmptyGraveyard() {
    // Freeing a node runs its components' destructors, which may destroy more nodes:
    // free in rounds, never while the list itself is being changed.
    while (!_graveyard.empty()) {
        std::vector<std::unique_ptr<Node>> dead;
        dead.swap(_graveyard);
        dead.clear();
    }
}

static void CollectActive(Node* node, std::vector<Component*>& out) {
    if (!node->ActiveInHierarchy()) return;
    for (auto& c : node->Components()) out.push_back(c.get());
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectActive(node->Child(i), out);
}

void Scene::RunComponents(float deltaTime) {
    _frameList.clear();
    CollectActive(_root.get(), _frameList);
    // A component whose node was destroyed earlier in this frame is still in memory
    // (buried), so the checks below are safe.
    for (Component* c : _frameList) {
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        try {
            c->RunStart();
        } catch (const std::exception& e) {
            Log::Exception(e, "Start of " + c->GetNode()->Path());
        }
    }
    for (Component* c : _frameList) {
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        try {
            c->Update(deltaTime);
        } catch (const std::exception& e) {
            Log::Exception(e, "Update of " + c->GetNode()->Path());
        }
    }
}

void Scene::Step(float realDeltaSeconds) {
    Clock& clock = Clock::Main();
    clock.Advance(realDeltaSeconds);
    ++_frames;
    try {
        HttpClient::Main().Poll();  // replies that came in hand their tasks to this frame
    } catch (const std::exception& e) {
        Log::Exception(e, "http poll");
    }
    Scheduler::Main().RunDue(clock.Time());
    RunComponents(clock.DeltaTime());
    try {
        TweenManager::Main().Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
    } catch (const std::exception& e) {
        Log::Exception(e, "tween update");
    }
    EmptyGraveyard();
}

}  // namespace engine
