#pragma once
// The desktop back end: an SDL2 window with an accelerated renderer (software as a
// fallback), vsync, high-dpi awareness, and the translation of SDL's events into the
// engine's input stream (y flipped to grow upward).
#include "engine/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class WindowBackend final : public Backend {
public:
    WindowBackend();
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Opens the window; false (and a log line) when no display can be had. `videoReady` runs
    // once SDL's video and event subsystems are up, before the window and renderer are made
    // (the sound device starts opening there, alongside them).
    bool Open(const std::string& title, int width, int height, const std::function<void()>& videoReady = {});

    bool IsHeadless() const override { return false; }
    void PumpEvents() override;
    void Draw() override;

    // The SDL_Renderer* behind the window, for the drawing layer (opaque here).
    void* nativeRenderer() const;

    // Frames shown on the screen so far.
    long presentedFrames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs frames in the window until the game quits, or until `maxFrames` frames have been
// presented when it is above zero (start-up timing); returns the exit code.
int RunWindowLoop(const std::string& title, int width, int height, const std::function<void()>& startGame,
                  long maxFrames = 0);

}  // namespace eng
