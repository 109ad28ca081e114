// The Mix_* calls the engine's sound device makes, answered by SDL2_mixer loaded on the first of
// them (on the audio device's opening thread). Without the library every call fails as the
// library itself would on a device that never opened.
#include "engine/audio/MixerOnDemand.h"

#include "engine/LibraryOnDemand.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace {

// One pointer for each Mix_* call defined below. decltype takes the types from SDL_mixer.h, so a
// signature that differs from the header fails to compile. Test loaded before using a pointer, not
// the pointer itself: one missing function rules out the whole library.
struct MixerApi {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_LoadMUS) loadMus = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    bool loaded = false;
    std::string error;
};

// Load reads this once, inside the first Api() call; null leaves the installed library's names in
// use.
const char* testLibrary = nullptr;   // UseMixerLibraryForTests

// Runs inside Api()'s call_once, so nothing here may call Api(): entering the same once_flag again
// would deadlock.
void Load(MixerApi& api) {
    eng::LibraryOnDemand library({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, testLibrary);
    library.Bind("Mix_OpenAudioDevice", api.openAudioDevice);
    library.Bind("Mix_QuerySpec", api.querySpec);
    library.Bind("Mix_AllocateChannels", api.allocateChannels);
    library.Bind("Mix_CloseAudio", api.closeAudio);
    library.Bind("Mix_LoadWAV_RW", api.loadWavRw);
    library.Bind("Mix_LoadMUS", api.loadMus);
    library.Bind("Mix_FreeChunk", api.freeChunk);
    library.Bind("Mix_FreeMusic", api.freeMusic);
    library.Bind("Mix_GroupAvailable", api.groupAvailable);
    library.Bind("Mix_PlayChannel", api.playChannel);
    library.Bind("Mix_PlayMusic", api.playMusic);
    library.Bind("Mix_Volume", api.volume);
    library.Bind("Mix_VolumeMusic", api.volumeMusic);
    library.Bind("Mix_HaltChannel", api.haltChannel);
    library.Bind("Mix_HaltMusic", api.haltMusic);
    library.Bind("Mix_Playing", api.playing);
    library.Bind("Mix_PlayingMusic", api.playingMusic);
    api.error = library.Problem();   // lacking a function it stays mapped, and nothing of it is called
    // Derived from error so that the two cannot disagree: a single function that fails to bind
    // sends every call to its fallback.
    api.loaded = api.error.empty();
}

// The first caller does the loading, and threads that arrive meanwhile wait in call_once until the
// table is filled. After that it is read without a lock, which holds because nothing writes to it
// again. A failed load is kept as the answer and not tried again.
const MixerApi& Api() {
    static MixerApi api;
    static std::once_flag once;
    std::call_once(once, [] { Load(api); });
    return api;
}

// A failed call, with the reason where the engine reads the mixer's errors.
int Unavailable() { return SDL_SetError("SDL2_mixer is not available (%s)", Api().error.c_str()); }

}  // namespace

namespace eng {

bool LoadMixerLibrary() { return Api().loaded; }

// Triggers the load too if nothing has yet, so an empty string does mean that the library is in
// place.
std::string MixerLibraryError() { return Api().error; }

// Keeps the pointer, not a copy of the text: the string must live until the first load has run. A
// call after that load changes nothing.
void UseMixerLibraryForTests(const char* fileName) { testLibrary = fileName; }

}  // namespace eng

extern "C" {

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                        int allowed_changes) {
    // SDL_SetError returns -1, so Unavailable() gives the failure code and sets the text for
    // SDL_GetError in one step.
    return Api().loaded ? Api().openAudioDevice(frequency, format, channels, chunksize, device, allowed_changes)
                        : Unavailable();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    // 0 is the library's answer for a device that is not open. The three outputs stay unwritten
    // then, so test the result before reading them.
    return Api().loaded ? Api().querySpec(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int numchans) { return Api().loaded ? Api().allocateChannels(numchans) : 0; }

void Mix_CloseAudio() {
    if (Api().loaded) Api().closeAudio();
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    if (Api().loaded) return Api().loadWavRw(src, freesrc);
    // A nonzero freesrc hands the source over even when loading fails, so it must be closed here
    // or the stream leaks.
    if (src && freesrc) SDL_RWclose(src);
    // Set after the close, so that an error raised by closing cannot replace this reason.
    Unavailable();
    return nullptr;
}

Mix_Music* Mix_LoadMUS(const char* file) {
    if (Api().loaded) return Api().loadMus(file);
    Unavailable();
    return nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    // Without the library the loaders above return null, so there is no chunk to free.
    if (Api().loaded) Api().freeChunk(chunk);
}

void Mix_FreeMusic(Mix_Music* music) {
    if (Api().loaded) Api().freeMusic(music);
}

// -1 means that no channel is free; 0 would name channel 0 as usable.
int Mix_GroupAvailable(int tag) { return Api().loaded ? Api().groupAvailable(tag) : -1; }

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return Api().loaded ? Api().playChannel(channel, chunk, loops) : Unavailable();
}

int Mix_PlayMusic(Mix_Music* music, int loops) { return Api().loaded ? Api().playMusic(music, loops) : Unavailable(); }

int Mix_Volume(int channel, int volume) { return Api().loaded ? Api().volume(channel, volume) : 0; }

int Mix_VolumeMusic(int volume) { return Api().loaded ? Api().volumeMusic(volume) : 0; }

int Mix_HaltChannel(int channel) { return Api().loaded ? Api().haltChannel(channel) : 0; }

int Mix_HaltMusic() { return Api().loaded ? Api().haltMusic() : 0; }

int Mix_Playing(int channel) { return Api().loaded ? Api().playing(channel) : 0; }

int Mix_PlayingMusic() { return Api().loaded ? Api().playingMusic() : 0; }

}  // extern "C"
