#pragma once
// SDL2_mixer loaded when sound first opens rather than at process start: the library brings some
// fifty others with it (synthesizers, sound servers, codecs), and mapping them delays the first
// frame. MixerOnDemand.cpp defines the Mix_* calls the engine makes and forwards them to the
// library once loaded; without it they fail cleanly (no device, no chunk, nothing playing).
#include <string>

namespace eng {

// Loads SDL2_mixer once, from any thread; false when it cannot be had.
bool LoadMixerLibrary();
// Why the library could not be loaded ("" when it was).
std::string MixerLibraryError();
// Tests: the file name to load instead of the installed library; call before any sound opens.
void UseMixerLibraryForTests(const char* fileName);

}  // namespace eng
