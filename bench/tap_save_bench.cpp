// The frame that takes a tap on a letter tile (the tap saves the tray) with the save
// writer in the background, as in the game's window, against the same frame with the
// save written inside it. Counters in microseconds: the background frame's mean and
// worst, the in-frame mean, and how many saves the writer made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/io/save_writer.h"
#include "game_session.h"

namespace {

void BM_TapFrameBackgroundVsInFrameSave(benchmark::State& state) {
    GameSession game;
    if (!game.ok || !game.OpenPuzzle()) {
        state.SkipWithError("the puzzle screen did not open");
        return;
    }
    engine::SaveWriter& writer = engine::SaveWriter::Main();
    using Clock = std::chrono::steady_clock;
    // One tap frame; the tile goes to a slot and, on the next call, back.
    auto tapFrame = [&](int i) {
        auto t0 = Clock::now();
        game.Tap("GameScene/PlayPanel/TrayPanel/LetterTile[" + std::to_string(i % 20) + "]");
        game.Frames(1);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        game.Frames(40);  // the tile lands, untimed
        writer.Flush();
        return us;
    };
    double background = 0, worst = 0, inFrame = 0;
    int64_t n = 0;
    for (auto _ : state) {
        writer.SetBackground(true);
        double us = tapFrame(static_cast<int>(n));
        writer.SetBackground(false);
        background += us;
        worst = std::max(worst, us);
        inFrame += tapFrame(static_cast<int>(n));
        ++n;
    }
    state.counters["background_us"] = background / static_cast<double>(n);
    state.counters["background_worst_us"] = worst;
    state.counters["in_frame_us"] = inFrame / static_cast<double>(n);
}
BENCHMARK(BM_TapFrameBackgroundVsInFrameSave)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
