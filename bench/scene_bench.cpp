// Cost of one frame of a busy scene: 500 nodes with components, 200 running tweens and
// 50 tasks waiting on the scheduler.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/task/task.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

struct Spinner : Component {
    void Update(float dt) override { GetNode()->SetRotationZ(GetNode()->RotationZ() + 20 * dt); }
};

// The flag is held by reference and looked at only between waits, so it must outlive the
// coroutine, which ends up to 0.05 s after the flag is set.
Task<> Waiter(const bool& stop) {
    while (!stop) co_await Seconds(0.05);
}

void BM_SceneStep(benchmark::State& state) {
    Clock::Main().Reset();
    TweenManager::Main().Clear();
    Scheduler::Main().Clear();
    bool stop = false;
    {
        Scene scene;
        std::vector<Node*> nodes;
        for (int i = 0; i < 500; ++i) {
            // Every tenth node hangs from the root and the others from the node before, which
            // makes 50 chains, each ten nodes deep.
            Node* parent = nodes.empty() || i % 10 == 0 ? scene.Root() : nodes[static_cast<size_t>(i - 1)];
            Node* n = parent->AddChild("n" + std::to_string(i));
            n->Place({static_cast<float>(i % 20), static_cast<float>(i / 20)}, {40, 40});
            if (i % 5 == 0) n->AddComponent<Spinner>();
            nodes.push_back(n);
        }
        for (int i = 0; i < 200; ++i) {
            Node* n = nodes[static_cast<size_t>(i * 2)];
            // Endless yoyo loops keep all 200 tweens running however many iterations are timed; a
            // finite one would end after 2 s of scene time and lighten the load.
            Tweens::To([n] { return n->AnchoredPosition(); }, [n](Vector2 p) { n->SetAnchoredPosition(p); },
                       Vector2{300, 300}, 2.0f)
                ->SetLoops(-1, LoopType::Yoyo)
                ->SetLink(n->LifeToken());
        }
        std::vector<Task<>> tasks;
        for (int i = 0; i < 50; ++i) tasks.push_back(Waiter(stop));
        for (auto _ : state) scene.Step(1.0f / 60);
        state.counters["nodes"] = 500;
        // Read after the timed loop, so it reports the tweens still active then.
        state.counters["tweens"] = static_cast<double>(TweenManager::Main().ActiveCount());
        stop = true;
        // Ten steps of 0.1 s cover far more than one 0.05 s wait, so each waiter can wake and see
        // stop.
        for (int i = 0; i < 10; ++i) scene.Step(0.1f);  // let the waiters finish
    }
    TweenManager::Main().Clear();
    Scheduler::Main().Clear();
}
BENCHMARK(BM_SceneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
