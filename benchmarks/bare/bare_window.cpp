// The bare SDL program the start-up benchmark measures the game against: the game's window and
// renderer settings, a clear and a present per frame at the game's pace, nothing else; linked
// with SDL alone.   bare_window [FRAMES]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int frames = argc >= 2 ? std::atoi(argv[1]) : 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    for (int i = 0; i < frames; ++i) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_SetRenderDrawColor(renderer, 18, 38, 64, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (i == 0) std::fprintf(stderr, "first frame presented\n");   // what the benchmark waits for
        const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        if (i + 1 < frames && spentMs < 8.0) SDL_Delay(static_cast<Uint32>(8.0 - spentMs));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
