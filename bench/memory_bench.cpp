// Memory of a long session: the autoplay bot plays puzzles 10 to 100 with every frame
// drawn (headless, 800 x 1280), and the resident set size is read on the frame the
// 10th puzzle is solved and again on the frame the 100th is: the same moment of the
// game's round, so that what differs is what the session kept, not which screen was
// up. (The bot then plays on until the coins of its last puzzle have landed.) The
// floor is no growth at all; the counters are in MiB. One iteration: about a minute.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "app/autoplay_bot.h"
#include "game_session.h"

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program holds from the allocator: heap blocks and blocks with pages of their own.
double HeapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

void BM_MemoryPuzzles10To100Drawn(benchmark::State& state) {
    for (auto _ : state) {
        GameSession game;
        if (!game.ok) {
            state.SkipWithError("no backend");
            return;
        }
        const int last = getenv("QUIBBO_BENCH_PUZZLES") ? atoi(getenv("QUIBBO_BENCH_PUZZLES")) : 100;
        app::AutoplayBot bot(last);
        auto cacheMiB = [&] {
            return static_cast<double>(game.backend.DrawingCanvas()->CachedTextureBytes()) / (1024.0 * 1024.0);
        };
        auto shapeMiB = [&] {
            return static_cast<double>(game.backend.DrawingCanvas()->ShapeBytes()) / (1024.0 * 1024.0);
        };
        struct Reading {
            double rss = 0, heap = 0, cache = 0, shapes = 0, textures = 0, textureMiB = 0;
        };
        auto read = [&] {
            return Reading{ResidentMiB(),
                           HeapMiB(),
                           cacheMiB(),
                           shapeMiB(),
                           static_cast<double>(engine::SdlCanvas::LiveTextures()),
                           static_cast<double>(engine::SdlCanvas::LiveTextureBytes()) / (1024.0 * 1024.0)};
        };
        std::optional<Reading> at10, at100;
        std::optional<app::AutoplayOutcome> outcome;
        for (int frame = 0; frame < 200000 && !outcome; ++frame) {
            game.Frames(1);
            outcome = bot.Frame(*game.scene, 1.0f / 60);
            if (!getenv("QUIBBO_BENCH_NODRAW")) game.backend.Draw(*game.scene, true);
            auto& progress = game::Config::Instance().GameData;
            const int solved = progress ? progress->GameIndex : 0;
            if (!at10 && solved >= 10) at10 = read();
            if (!at100 && solved >= last) at100 = read();
        }
        if (!outcome || !outcome->shortfall.empty() || !at10 || !at100) {
            state.SkipWithError("the bot did not finish");
            return;
        }
        state.counters["rss10_mib"] = at10->rss;
        state.counters["rss100_mib"] = at100->rss;
        state.counters["growth_mib"] = at100->rss - at10->rss;
        state.counters["heap_growth_mib"] = at100->heap - at10->heap;
        state.counters["picture_cache_growth_mib"] = at100->cache - at10->cache;
        state.counters["shape_cache_growth_mib"] = at100->shapes - at10->shapes;
        state.counters["textures_growth"] = at100->textures - at10->textures;
        state.counters["texture_growth_mib"] = at100->textureMiB - at10->textureMiB;
    }
}
BENCHMARK(BM_MemoryPuzzles10To100Drawn)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
