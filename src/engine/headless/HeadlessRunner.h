#pragma once
// Headless runs: virtual time at a fixed rate, injected input, no display. Tests and
// the smoke run build a scene, step frames (or run until a condition, always
// bounded), tap at screen points and read objects and components.
#include "engine/Engine.h"
#include "engine/Scene.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace eng {

class FrameCapture;

// The back end of headless runs: frames are drawn only when a capture asks for one.
class HeadlessBackend final : public Backend {
public:
    bool IsHeadless() const override { return true; }
};

class HeadlessRunner {
public:
    // Resets the engine, installs the headless back end and a virtual clock at `hz`.
    explicit HeadlessRunner(int width = 1280, int height = 720, int hz = 60, std::uint32_t seed = 12345);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Engine& engine() { return Engine::Get(); }

    // Loads a registered scene at once, or builds objects from a function as a scene.
    bool LoadScene(const std::string& name);
    void BuildScene(const std::function<void()>& build, const std::string& name = "Test");

    // One frame of exactly 1/hz seconds (frame n ends at n * 1e6 / hz microseconds).
    void Step(int frames = 1);
    // One frame of a given real duration (a hitch).
    void StepWithDelta(Micros realDelta);
    void StepSeconds(float seconds);
    // Steps until `done` holds or `maxFrames` frames have run; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Input, in screen pixels with y growing upward.
    void PointerDown(float x, float y, int pointer = 0);
    void PointerMove(float x, float y, int pointer = 0);
    void PointerUp(float x, float y, int pointer = 0);
    // Down, one frame, up, one frame.
    void Tap(float x, float y);
    void Key(int key);          // down, one frame, up
    void Text(const std::string& text);
    void Focus(bool focused);
    void Pause(bool paused);
    void Quit();

    // Draws the scene as it stands (after the last step) with the software renderer at the
    // engine's screen size and saves it as a PNG; false (and a log line) when that fails.
    bool Capture(const std::string& pngPath);
    // Draws the scene as it stands without saving it; the pixels can then be read.
    bool CaptureFrame();
    // RGB of a pixel of the last captured frame (x right, y up from the bottom-left corner).
    glm::u8vec3 ReadPixel(int x, int y);
    // The capture's frame and drawer (made by the first capture; none before).
    FrameCapture* capture() const { return capture_.get(); }

    int hz() const { return hz_; }
    std::int64_t framesRun() const { return frame_; }

private:
    int hz_;
    std::int64_t frame_ = 0;
    std::unique_ptr<FrameCapture> capture_;
};

}  // namespace eng
