/*
 * Connects the engine to an SDL window: it opens the window and renderer, turns SDL events into
 * engine input, and presents finished frames. RunWindowLoop creates the backend, hands it and the
 * audio device over to the engine, then feeds the engine measured time until it quits or a frame
 * limit is reached. All positions passed on are in drawable pixels with y pointing up, whereas SDL
 * reports the mouse in window points with y pointing down. The count of presented frames is what
 * the loop uses to time the opening of sound and to apply the limit.
 */
#include "engine/sdl/WindowBackend.h"

#include "engine/Log.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <future>

namespace eng {

// The SDL handles are raw and are released by hand in the destructor, in reverse order of
// creation.
struct WindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    float pixelScale = 1.0f;   // drawable pixels per window point (high-dpi)
    std::unique_ptr<SceneDrawer> drawer;
    long presented = 0;
};

WindowBackend::WindowBackend() : impl_(std::make_unique<Impl>()) {}

WindowBackend::~WindowBackend() {
    // The switch is shared by all input fields and calls SDL, so it is cleared before the video
    // subsystem goes.
    InputField::TextInputSwitch() = nullptr;
    impl_->drawer.reset();   // its textures belong to the renderer
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowBackend::Open(const std::string& title, int width, int height, const std::function<void()>& videoReady) {
    // With this hint Android's back button arrives as a key event, which TranslateKey maps, and
    // does not close the app by itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL would otherwise invent touches from the mouse and mouse events from touches, and one
    // press would arrive as two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("no display: ") + SDL_GetError());
        return false;
    }
    // Fontconfig reads its whole configuration to find the font: alongside the window's creation.
    // Not before the video starts: X reads its input-method tables a character at a time, which
    // costs a third more once the process has a second thread.
    auto fontPath = std::async(std::launch::async, [] { return FontLibrary::FindDefaultFont(); });
    // Runs once video works but before there is a window, while the font search is still going on
    // its own thread.
    if (videoReady) videoReady();
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        LogError(std::string("could not open a window: ") + SDL_GetError());
        // Returning here still waits for the font search, because a future from std::async blocks
        // in its destructor.
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) {
        LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); using the software renderer");
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        LogError(std::string("could not create a renderer: ") + SDL_GetError());
        return false;
    }
    // The requested size stands in if the renderer cannot tell its output size.
    int pw = width, ph = height;
    SDL_GetRendererOutputSize(impl_->renderer, &pw, &ph);
    // A 1280 point wide window with 2560 drawable pixels gives 2.
    impl_->pixelScale = width > 0 ? static_cast<float>(pw) / static_cast<float>(width) : 1.0f;
    Engine::Get().screenWidth = pw;
    Engine::Get().screenHeight = ph;
    // get() waits for the font search to finish, so the drawer starts with its final font path.
    impl_->drawer = std::make_unique<SceneDrawer>(impl_->renderer, fontPath.get());   // none found: it logs
    // Text input (and a screen keyboard or input method where there is one) only while a field edits.
    SDL_StopTextInput();
    InputField::TextInputSwitch() = [](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); };
    return true;
}

void* WindowBackend::nativeRenderer() const { return impl_->renderer; }

long WindowBackend::presentedFrames() const { return impl_->presented; }

static int TranslateKey(SDL_Keycode k) {
    // Android's back button then acts as Escape; other keys keep SDL's own key codes.
    if (k == SDLK_AC_BACK) return Key::Escape;
    return static_cast<int>(k);
}

void WindowBackend::PumpEvents() {
    Engine& engine = Engine::Get();
    // Both follow a resize at once: pointer events after it in this same batch use the new size.
    float height = static_cast<float>(engine.screenHeight);
    float& scale = impl_->pixelScale;
    // Captures height by reference, so a resize handled earlier in the batch changes the flip for
    // the pointers after it.
    auto pointer = [&](InputEvent::Type type, int id, float x, float y) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        // SDL counts y from the top: in a window 600 pixels high, y 100 becomes 500.
        e.position = {x, height - y};
        engine.PostInput(e);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: {
                InputEvent e;
                e.type = InputEvent::Type::Quit;
                engine.PostInput(e);
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND: {
                InputEvent e;
                e.type = InputEvent::Type::Pause;
                // True on the way into the background, false on the way back; minimizing and
                // restoring a window below send the same pair.
                e.flag = ev.type == SDL_APP_WILLENTERBACKGROUND;
                engine.PostInput(e);
                break;
            }
            case SDL_WINDOWEVENT: {
                InputEvent e;
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.type = InputEvent::Type::Focus;
                    e.flag = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    engine.PostInput(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                    e.type = InputEvent::Type::Pause;
                    e.flag = ev.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    engine.PostInput(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Pixels and points are asked for separately, since their ratio is the new
                    // scale.
                    int pw = 0, ph = 0, ww = 0, wh = 0;
                    SDL_GetRendererOutputSize(impl_->renderer, &pw, &ph);
                    SDL_GetWindowSize(impl_->window, &ww, &wh);
                    // Moved to a screen of another pixel density, the window keeps its size in
                    // points while its pixels change.
                    if (ww > 0) scale = static_cast<float>(pw) / static_cast<float>(ww);
                    height = static_cast<float>(ph);
                    e.type = InputEvent::Type::Resize;
                    e.width = pw;
                    e.height = ph;
                    engine.PostInput(e);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Other mouse buttons are ignored, so pointer 0 means the left button.
                if (ev.button.button == SDL_BUTTON_LEFT)
                    pointer(InputEvent::Type::PointerDown, 0, static_cast<float>(ev.button.x) * scale,
                            static_cast<float>(ev.button.y) * scale);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    pointer(InputEvent::Type::PointerUp, 0, static_cast<float>(ev.button.x) * scale,
                            static_cast<float>(ev.button.y) * scale);
                break;
            case SDL_MOUSEMOTION:
                // Sent whether or not a button is down, so hovering is reported too.
                pointer(InputEvent::Type::PointerMove, 0, static_cast<float>(ev.motion.x) * scale,
                        static_cast<float>(ev.motion.y) * scale);
                break;
            case SDL_MOUSEWHEEL: {
                InputEvent e;
                e.type = InputEvent::Type::Wheel;
                // The precise value keeps the fractions of a step that smooth wheels and touchpads
                // report.
                e.wheel = ev.wheel.preciseY;
                engine.PostInput(e);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives touch positions as shares of the window from 0 to 1, so they are
                // multiplied by the size in pixels and not by scale. The remainder keeps large
                // finger ids small: 1234 becomes pointer 235.
                const auto type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                                  : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                            : InputEvent::Type::PointerMove;
                // Fingers are pointers 1 and up; the mouse is pointer 0.
                pointer(type, static_cast<int>(ev.tfinger.fingerId % 1000) + 1,
                        ev.tfinger.x * static_cast<float>(engine.screenWidth), ev.tfinger.y * height);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key gives one KeyDown; the repeats SDL makes are dropped. Typed
                // characters come separately as text events.
                if (ev.key.repeat) break;
                InputEvent e;
                e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                e.key = TranslateKey(ev.key.keysym.sym);
                engine.PostInput(e);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = InputEvent::Type::Text;
                // SDL delivers UTF-8, and one event may carry several characters.
                e.text = ev.text.text;
                engine.PostInput(e);
                break;
            }
            default: break;
        }
    }
}

void WindowBackend::Draw() {
    if (impl_->drawer) {
        impl_->drawer->DrawFrame(impl_->renderer);   // clears to the camera's background itself
    } else {
        // Without a drawer the frame is just a plain background, but it is still presented and
        // counted.
        SDL_SetRenderDrawColor(impl_->renderer, 18, 38, 64, 255);
        SDL_RenderClear(impl_->renderer);
    }
    // With vsync on, this call waits for the display and so sets the pace of the loop.
    SDL_RenderPresent(impl_->renderer);
    if (++impl_->presented == 1) LogInfo(">> first frame presented");
}

// Returns 1 when the window could not be opened and 0 after a normal end. A maxFrames of 0 or less
// means no limit.
int RunWindowLoop(const std::string& title, int width, int height, const std::function<void()>& startGame,
                  long maxFrames) {
    Engine& engine = Engine::Get();
    auto backend = std::make_unique<WindowBackend>();
    std::unique_ptr<MixerAudioDevice> audio;
    // Sound starts opening once the first frame is up: mapping its libraries alongside the
    // renderer's set-up would hold the first frame back.
    if (!backend->Open(title, width, height, [&audio] { audio = std::make_unique<MixerAudioDevice>(false); })) return 1;
    // Both plain references are taken before ownership moves to the engine, as the unique_ptrs are
    // empty afterwards.
    MixerAudioDevice* audioToOpen = audio.get();
    const WindowBackend& window = *backend;
    engine.SetBackend(std::move(backend));
    engine.SetAudioDevice(std::move(audio));
    startGame();
    // Read after startGame, so the time spent loading does not count into the first frame's delta.
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine.quitRequested) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Ticks to microseconds: 160000 ticks at 10 million per second make 16000.
        const auto delta = static_cast<Micros>(static_cast<double>(now - last) * 1e6 / frequency);
        last = now;
        engine.Frame(delta);
        if (audioToOpen && window.presentedFrames() > 0) {
            audioToOpen->StartOpening();
            // Cleared so that opening is started only once.
            audioToOpen = nullptr;
        }
        // Counts presented frames, not turns of the loop, so a turn that presents nothing does not
        // use up the limit.
        if (maxFrames > 0 && window.presentedFrames() >= maxFrames) break;
        if (engine.paused) {
            SDL_Delay(50);   // in the background: no busy loop
        } else {
            // Without vsync, keep to about 120 frames per second.
            const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / frequency;
            // A frame that took 3 ms waits 5 more; one that took 8 or longer does not wait.
            if (spentMs < 8.0) SDL_Delay(static_cast<Uint32>(8.0 - spentMs));
        }
    }
    // The game is reset first, while its audio device and window are still in place. The backend
    // goes last, since its destructor shuts down SDL's video and events.
    engine.Reset();
    engine.SetAudioDevice(nullptr);
    engine.SetBackend(nullptr);
    return 0;
}

}  // namespace eng
