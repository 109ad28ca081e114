#pragma once
// SDL2_image loaded when a picture is first decoded or saved rather than at process start: the
// library maps a codec for every format it knows (TIFF, WebP, JPEG, ...) while the game's screens
// draw mostly without picture files, so the start-up and the menu need none of them.
// ImageOnDemand.cpp defines the IMG_* calls the game makes and forwards them to the library once
// loaded; without it they fail cleanly, with the reason in SDL's error text.
#include <string>

namespace eng {

// Loads SDL2_image once, from any thread; false when it cannot be had.
bool LoadImageLibrary();
// Why the library could not be loaded ("" when it was).
std::string ImageLibraryError();
// Tests: the file name to load instead of the installed library; call before any picture is read.
void UseImageLibraryForTests(const char* fileName);

}  // namespace eng
