// The IMG_* calls of the game's picture reading and writing, answered by SDL2_image loaded on the
// first of them. Without the library every call fails as a broken picture would.
#include "engine/render/ImageOnDemand.h"

#include "engine/LibraryOnDemand.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

namespace {

struct ImageApi {
    decltype(&IMG_LoadTyped_RW) loadTypedRw = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    decltype(&IMG_SaveJPG_RW) saveJpgRw = nullptr;
    bool loaded = false;
    std::string error;
};

const char* testLibrary = nullptr;   // UseImageLibraryForTests

void Load(ImageApi& api) {
    eng::LibraryOnDemand library({"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, testLibrary);
    library.Bind("IMG_LoadTyped_RW", api.loadTypedRw);
    library.Bind("IMG_SavePNG", api.savePng);
    library.Bind("IMG_SaveJPG_RW", api.saveJpgRw);
    api.error = library.Problem();   // lacking a function it stays mapped, and nothing of it is called
    api.loaded = api.error.empty();
}

const ImageApi& Api() {
    static ImageApi api;
    static std::once_flag once;
    std::call_once(once, [] { Load(api); });
    return api;
}

// A failed call, with the reason where the game reads picture errors.
int Unavailable() { return SDL_SetError("SDL2_image is not available (%s)", Api().error.c_str()); }

}  // namespace

namespace eng {

bool LoadImageLibrary() { return Api().loaded; }

std::string ImageLibraryError() { return Api().error; }

void UseImageLibraryForTests(const char* fileName) { testLibrary = fileName; }

}  // namespace eng

extern "C" {

SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char* type) {
    if (Api().loaded) return Api().loadTypedRw(src, freesrc, type);
    if (src && freesrc) SDL_RWclose(src);
    Unavailable();
    return nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    return Api().loaded ? Api().savePng(surface, file) : Unavailable();
}

int IMG_SaveJPG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst, int quality) {
    if (Api().loaded) return Api().saveJpgRw(surface, dst, freedst, quality);
    if (dst && freedst) SDL_RWclose(dst);
    return Unavailable();
}

}  // extern "C"
