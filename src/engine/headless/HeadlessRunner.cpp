/*
 * Drives the one shared Engine without a display: the constructor resets it and installs the
 * headless parts, and the step methods feed it computed frame times. Input methods post events to
 * the engine, and some also step frames so that the event takes effect. Captures draw the present
 * scene on demand into a frame kept for pixel reads. As the engine is shared, two runners must not
 * be alive together.
 */
#include "engine/headless/HeadlessRunner.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/headless/FrameCapture.h"

namespace eng {

// A rate of zero or less becomes 60, which keeps the divisions by hz_ valid. The engine is reset
// first, so that the reset does not touch what is installed after it.
HeadlessRunner::HeadlessRunner(int width, int height, int hz, std::uint32_t seed) : hz_(hz > 0 ? hz : 60) {
    Engine& e = Engine::Get();
    e.Reset();
    e.SetBackend(std::make_unique<HeadlessBackend>());
    e.SetAudioDevice(std::make_unique<RecordingAudioDevice>());
    e.screenWidth = width;
    e.screenHeight = height;
    Random::InitState(seed);
}

HeadlessRunner::~HeadlessRunner() {
    Engine::Get().Reset();
    Engine::Get().SetBackend(nullptr);
}

bool HeadlessRunner::CaptureFrame() {
    const Engine& e = Engine::Get();
    // A changed screen size replaces the capture, so pointers taken from capture() before may
    // dangle.
    if (!capture_ || capture_->Width() != e.screenWidth || capture_->Height() != e.screenHeight)
        capture_ = std::make_unique<FrameCapture>(e.screenWidth, e.screenHeight);
    return capture_->Draw();
}

bool HeadlessRunner::Capture(const std::string& pngPath) {
    if (!CaptureFrame()) {
        LogError("Capture: no offscreen frame to draw into; nothing saved to " + pngPath);
        return false;
    }
    return capture_->SavePng(pngPath);
}

// Black until a capture has been made.
glm::u8vec3 HeadlessRunner::ReadPixel(int x, int y) { return capture_ ? capture_->ReadPixel(x, y) : glm::u8vec3(0); }

bool HeadlessRunner::LoadScene(const std::string& name) { return SceneManager::LoadScene(name); }

void HeadlessRunner::BuildScene(const std::function<void()>& build, const std::string& name) {
    SceneManager::Register(name, build);
    SceneManager::LoadScene(name);
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Each frame is the difference of two rounded-down grid times, so rounding does not add
        // up. At 60 hz the first three frames last 16666, 16667 and 16667 microseconds, and 60
        // frames make exactly one second.
        const Micros before = frame_ * kMicrosPerSecond / hz_;
        ++frame_;
        const Micros after = frame_ * kMicrosPerSecond / hz_;
        Engine::Get().Frame(after - before);
    }
}

void HeadlessRunner::StepWithDelta(Micros realDelta) {
    // Keep the virtual frame grid: account the hitch as whole frames for later steps.
    Engine::Get().Frame(realDelta);
    // At 60 hz a hitch of 250000 microseconds counts as 15 frames.
    frame_ += realDelta * hz_ / kMicrosPerSecond;
}

// Rounds to the nearest frame: 0.12 seconds at 60 hz is 7.2, so 7 frames.
void HeadlessRunner::StepSeconds(float seconds) { Step(static_cast<int>(seconds * static_cast<float>(hz_) + 0.5f)); }

// The condition is tested before each step and once after the last, so one that already holds runs
// no frame.
bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

static InputEvent PointerEvent(InputEvent::Type type, float x, float y, int pointer) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    e.pointerId = pointer;
    return e;
}

void HeadlessRunner::PointerDown(float x, float y, int pointer) {
    Engine::Get().PostInput(PointerEvent(InputEvent::Type::PointerDown, x, y, pointer));
}
void HeadlessRunner::PointerMove(float x, float y, int pointer) {
    Engine::Get().PostInput(PointerEvent(InputEvent::Type::PointerMove, x, y, pointer));
}
void HeadlessRunner::PointerUp(float x, float y, int pointer) {
    Engine::Get().PostInput(PointerEvent(InputEvent::Type::PointerUp, x, y, pointer));
}

void HeadlessRunner::Tap(float x, float y) {
    PointerDown(x, y);
    // Puts press and release in separate frames.
    Step();
    PointerUp(x, y);
    Step();
}

void HeadlessRunner::Key(int key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    Engine::Get().PostInput(e);
    Step();
    e.type = InputEvent::Type::KeyUp;
    Engine::Get().PostInput(e);
    Step();
}

// Text, Focus, Pause and Quit post their event without stepping, unlike Key and Tap; step a frame
// afterwards.
void HeadlessRunner::Text(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = text;
    Engine::Get().PostInput(e);
}

void HeadlessRunner::Focus(bool focused) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.flag = focused;
    Engine::Get().PostInput(e);
}

void HeadlessRunner::Pause(bool paused) {
    InputEvent e;
    e.type = InputEvent::Type::Pause;
    e.flag = paused;
    Engine::Get().PostInput(e);
}

void HeadlessRunner::Quit() {
    InputEvent e;
    e.type = InputEvent::Type::Quit;
    Engine::Get().PostInput(e);
}

}  // namespace eng
