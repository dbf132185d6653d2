// The floors the performance table compares the game with: each the bare minimum of
// the same work, as a separate program.
//   floor loop SECONDS     a window whose loop polls its events and sleeps to the next
//                          sixtieth of a second, drawing nothing (the idle floor)
//   floor window           opens a window the game's size, fills its window surface
//                          once, shows it and exits (the launch floor)
//   floor start FILE...    starts SDL as the game does headless (video, images, fonts)
//                          and reads the given files whole; no drawing target
//                          (the start-up floor)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

SDL_Window* OpenWindow() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    return SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 720,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

int Loop(double seconds) {
    if (!OpenWindow()) return 1;
    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    const Uint64 tick = freq / 60;
    for (Uint64 next = start + tick; static_cast<double>(SDL_GetPerformanceCounter() - start) / freq < seconds;
         next += tick) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
        else
            next = now;
    }
    SDL_Quit();
    return 0;
}

int Window() {
    SDL_Window* window = OpenWindow();
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 38, 50, 92));
    int shown = SDL_UpdateWindowSurface(window);
    SDL_Quit();
    return shown == 0 ? 0 : 1;
}

int Start(int count, char** files) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    TTF_Init();
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        int fd = ::open(files[i], O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
        std::string all(static_cast<size_t>(st.st_size), '\0');
        for (size_t got = 0; got < all.size();) {
            ssize_t n = ::read(fd, all.data() + got, all.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        bytes += all.size();
    }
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
