// Memory of a long session: the autoplay bot plays puzzles 10 to 100 with every frame
// drawn (headless, 800 x 1280), and the resident set size is read when puzzle 10 is
// reached and again at puzzle 100. The floor is no growth at all; the counters are in
// MiB. One iteration: it takes about a minute.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "app/autoplay_bot.h"
#include "game_session.h"

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_MemoryPuzzles10To100Drawn(benchmark::State& state) {
    for (auto _ : state) {
        GameSession game;
        if (!game.ok) {
            state.SkipWithError("no backend");
            return;
        }
        app::AutoplayBot bot(getenv("QUIBBO_BENCH_PUZZLES") ? atoi(getenv("QUIBBO_BENCH_PUZZLES")) : 100);
        double at10 = 0, at100 = 0, heap10 = 0, cache10 = 0, tex10 = 0, texBytes10 = 0;
        auto cacheMiB = [&] { return static_cast<double>(game.backend.DrawingCanvas()->CachedTextureBytes()) / (1024.0 * 1024.0); };
        std::optional<app::AutoplayOutcome> outcome;
        for (int frame = 0; frame < 200000 && !outcome; ++frame) {
            game.Frames(1);
            outcome = bot.Frame(*game.scene, 1.0f / 60);
            if (!getenv("QUIBBO_BENCH_NODRAW")) game.backend.Draw(*game.scene, true);
            auto& progress = game::Config::Instance().GameData;
            if (at10 == 0 && progress && progress->GameIndex >= 10) {
                at10 = ResidentMiB();
                heap10 = HeapMiB();
                cache10 = cacheMiB();
                tex10 = static_cast<double>(engine::SdlCanvas::LiveTextures());
                texBytes10 = static_cast<double>(engine::SdlCanvas::LiveTextureBytes()) / (1024.0 * 1024.0);
            }
        }
        at100 = ResidentMiB();
        if (!outcome || !outcome->shortfall.empty()) {
            state.SkipWithError("the bot did not finish");
            return;
        }
        state.counters["rss10_mib"] = at10;
        state.counters["rss100_mib"] = at100;
        state.counters["growth_mib"] = at100 - at10;
        state.counters["heap_growth_mib"] = HeapMiB() - heap10;
        state.counters["picture_cache_growth_mib"] = cacheMiB() - cache10;
        state.counters["textures_growth"] = static_cast<double>(engine::SdlCanvas::LiveTextures()) - tex10;
        state.counters["texture_growth_mib"] =
            static_cast<double>(engine::SdlCanvas::LiveTextureBytes()) / (1024.0 * 1024.0) - texBytes10;
    }
}
BENCHMARK(BM_MemoryPuzzles10To100Drawn)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
