// The floors the performance table compares the game with, as a separate program:
//   floor loop SECONDS     a bare SDL window redrawn at 60 frames a second (the idle floor)
//   floor window           opens the game's window, draws one frame, exits (launch floor)
//   floor start FILE...    starts SDL as the game does headless (video, images, fonts)
//                          and reads the given files whole (start-up floor)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

SDL_Renderer* OpenWindow(SDL_Window** window) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    *window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 720,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!*window) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(*window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    return r ? r : SDL_CreateRenderer(*window, -1, SDL_RENDERER_SOFTWARE);
}

int Loop(double seconds) {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = OpenWindow(&window);
    if (!r) return 1;
    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    while (static_cast<double>(SDL_GetPerformanceCounter() - start) / freq < seconds) {
        Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 38, 50, 92, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - t0) / freq;
        if (spent < 1.0 / 60) SDL_WaitEventTimeout(nullptr, static_cast<int>((1.0 / 60 - spent) * 1000));
    }
    SDL_Quit();
    return 0;
}

int Window() {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = OpenWindow(&window);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 38, 50, 92, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_Quit();
    return 0;
}

int Start(int count, char** files) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    TTF_Init();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        std::ifstream in(files[i], std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += all.size();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return bytes > 0 || count == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "loop") == 0) return Loop(std::atof(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "window") == 0) return Window();
    if (argc >= 2 && std::strcmp(argv[1], "start") == 0) return Start(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: floor loop SECONDS | floor window | floor start FILE...\n");
    return 2;
}
