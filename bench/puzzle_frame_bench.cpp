// Cost of one frame of the puzzle screen (update plus a full software draw at
// 800 x 1280), against the floor of putting an already drawn frame of the same size
// on the surface (one full-screen texture copy).
#include <benchmark/benchmark.h>

#include "game_session.h"
#include "paired_timing.h"

namespace {

void BM_PuzzleFrameVsCopy(benchmark::State& state) {
    GameSession game;
    if (!game.ok || !game.OpenPuzzle()) {
        state.SkipWithError("the puzzle screen did not open");
        return;
    }
    game.Tap("GameScene/PlayPanel/TrayPanel/LetterTile[0]");
    game.Frames(60);
    SDL_Renderer* renderer = game.backend.OffscreenRenderer();
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 800, 1280);
    game.backend.Draw(*game.scene);  // warm the caches
    TimePair(
        state, "frame",
        [&] {
            game.scene->Step(1.0f / 60);
            game.backend.Draw(*game.scene, true);
        },
        "copy",
        [&] {
            SDL_RenderCopy(renderer, frame, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        });
    SDL_DestroyTexture(frame);
}
BENCHMARK(BM_PuzzleFrameVsCopy)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
