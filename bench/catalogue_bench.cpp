// Cost of the start-up's level-pack stage: JsonManager::Load over the nine shipped
// packs (read each file, parse it, build the puzzles) against merely reading the same
// files' bytes. The stage runs once per start, in one stretch before a single frame.
//
// BM_LoadVsRead alternates the two and reports both means and their ratio as counters;
// the two single benchmarks give the usual per-iteration times.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/task/scheduler.h"
#include "game/state/json_manager.h"
#include "paired_timing.h"

using namespace game;

namespace {

class CatalogueSetup {
public:
    CatalogueSetup() {
        engine::Log::SetQuiet(true);
        catalogue = _holder.AddComponent<JsonManager>();
        for (LevelType type : kAllLevelTypes) {
            std::string path = std::string(QUIBBO_ASSETS_DIR) + "/levels/" + LevelTypeName(type) + ".json";
            catalogue->JSONFiles.push_back({static_cast<int32_t>(type), {path}});
            bytes += engine::ReadFile(path).value_or("").size();
        }
    }
    ~CatalogueSetup() {
        _holder.Destroy();
        engine::Log::SetQuiet(false);
    }
    // Everything Load does before its yield; the yield itself is finished off here too.
    void Load() {
        engine::Task<> task = catalogue->Load();
        engine::Scheduler::Main().RunDue(0);
        benchmark::DoNotOptimize(task.IsDone());
    }
    size_t ReadAll() const {
        size_t n = 0;
        for (const JSONFile& f : catalogue->JSONFiles) n += f.Source.Text().value_or("").size();
        return n;
    }

    JsonManager* catalogue = nullptr;
    size_t bytes = 0;

private:
    engine::Node _holder{"JsonManager"};
};

void BM_LoadAllPacks(benchmark::State& state) {
    CatalogueSetup setup;
    for (auto _ : state) setup.Load();
    state.counters["puzzles"] = setup.catalogue->Count(0) + setup.catalogue->Count(1) + setup.catalogue->Count(2) +
                                setup.catalogue->Count(3) + setup.catalogue->Count(4) + setup.catalogue->Count(2016) +
                                setup.catalogue->Count(2017) + setup.catalogue->Count(2018) +
                                setup.catalogue->Count(2019);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(setup.bytes));
}
BENCHMARK(BM_LoadAllPacks)->Unit(benchmark::kMicrosecond);

void BM_ReadAllPackBytes(benchmark::State& state) {
    CatalogueSetup setup;
    for (auto _ : state) benchmark::DoNotOptimize(setup.ReadAll());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(setup.bytes));
}
BENCHMARK(BM_ReadAllPackBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadVsRead(benchmark::State& state) {
    CatalogueSetup setup;
    TimePair(
        state, "load", [&] { setup.Load(); }, "read", [&] { benchmark::DoNotOptimize(setup.ReadAll()); });
}
BENCHMARK(BM_LoadVsRead)->Unit(benchmark::kMicrosecond);

}  // namespace
