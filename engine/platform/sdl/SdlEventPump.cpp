/*
 * Drains SDL's queue and turns each event into a queued pointer event, a pause change or a
 * callback. One pointer exists at a time: source_ names the device holding it, a press claims it
 * only when it is free, and moves and releases count only from the holder. Focus and visibility
 * events just set focusLost_ and minimised_, and SetPaused folds the two into one state and
 * reports its changes. Going into a pause ends a held press, so the game sees an Up for the Down
 * it was given.
 */
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlControllers.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine::sdl {

// The window is kept by reference and must outlive the pump; the controllers are shared.
EventPump::EventPump(const Window& window, std::shared_ptr<Controllers> controllers)
    : window_(window), controllers_(std::move(controllers)) {}

glm::vec2 EventPump::FromWindow(int x, int y) const {
    // Mouse positions come in window units from the top-left; high-DPI drawables have more
    // pixels than the window has units.
    const glm::vec2 size = window_.WindowSize();
    // For an 800x600 window with a 1600x1200 drawable the scale is 2, so a click at (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    const glm::vec2 pixels = window_.DrawableSize();
    // A window reporting zero size gets a scale of 1 instead of a division by zero.
    const glm::vec2 scale(size.x > 0 ? pixels.x / size.x : 1.0f,
                          size.y > 0 ? pixels.y / size.y : 1.0f);
    return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
}

// Finger positions are fractions of the window from its top-left, so no unit scale is needed:
// (0.25, 0.25) on a 1600x1200 drawable gives (400, 900).
glm::vec2 EventPump::FromNormalised(float x, float y) const {
    const glm::vec2 pixels = window_.DrawableSize();
    return {x * pixels.x, (1.0f - y) * pixels.y};
}

// No event supplies a position here, so the Up goes to the last one seen. With source_ back at
// None, a real release arriving later is ignored and no second Up is queued.
void EventPump::ReleasePointer() {
    if (source_ == Source::None) return;
    Input::Queue(PointerEventKind::Up, last_);
    source_ = Source::None;
}

// Several events can announce the same change, for instance minimising and losing focus, so a
// repeated state stops here and onPause hears of it once.
void EventPump::SetPaused(bool paused, const EventHandlers& handlers) {
    if (paused == paused_) return;
    // Set before the callback, so a handler that asks paused() gets the new state.
    paused_ = paused;
    // A button held while the window loses focus never reports its release to us.
    if (paused) ReleasePointer();
    // Called after the release above, so the Up is already queued when the handler runs.
    if (handlers.onPause) handlers.onPause(paused);
}

void EventPump::Pump(const EventHandlers& handlers) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, handlers);
}

// Each handler is tested before its call, so callers may leave unused ones empty.
void EventPump::Handle(const SDL_Event& e, const EventHandlers& handlers) {
    switch (e.type) {
        case SDL_QUIT:
            if (handlers.onQuit) handlers.onQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            SetPaused(true, handlers);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            // Returning to the foreground does not end the pause while focus is still lost; the
            // later focus event does.
            SetPaused(focusLost_, handlers);
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows must not pause, resize or quit the game.
            if (e.window.windowID != window_.id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The size is asked of the window, since the event carries window units and
                    // the handler expects pixels.
                    if (handlers.onResize) handlers.onResize(window_.DrawableSize());
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (handlers.onQuit) handlers.onQuit();
                    break;
                default:
                    break;
            }
            // Both flags must be clear to resume: a window minimised and unfocused stays paused
            // after being restored until focus returns too. For events that changed neither flag
            // this call does nothing.
            SetPaused(focusLost_ || minimised_, handlers);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                source_ != Source::None)
                break;
            // Claiming the pointer makes touches wait until the button is released.
            source_ = Source::Mouse;
            last_ = FromWindow(e.button.x, e.button.y);
            Input::Queue(PointerEventKind::Down, last_);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is dropped here, so hovering queues no Move.
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
            last_ = FromWindow(e.motion.x, e.motion.y);
            Input::Queue(PointerEventKind::Move, last_);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a claimed press, such as one already ended by a pause, stops here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                source_ != Source::Mouse)
                break;
            last_ = FromWindow(e.button.x, e.button.y);
            Input::Queue(PointerEventKind::Up, last_);
            source_ = Source::None;
            break;
        case SDL_FINGERDOWN:
            // A second finger while the first is down is not a pointer of its own.
            if (source_ != Source::None) break;
            source_ = Source::Finger;
            // Remembered so that moves and releases of other fingers can be told apart from this
            // one's.
            finger_ = e.tfinger.fingerId;
            last_ = FromNormalised(e.tfinger.x, e.tfinger.y);
            Input::Queue(PointerEventKind::Down, last_);
            break;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) break;
            last_ = FromNormalised(e.tfinger.x, e.tfinger.y);
            Input::Queue(PointerEventKind::Move, last_);
            break;
        case SDL_FINGERUP:
            // When the holding finger lifts, another finger still down does not take over; the
            // pointer needs a new press.
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) break;
            last_ = FromNormalised(e.tfinger.x, e.tfinger.y);
            Input::Queue(PointerEventKind::Up, last_);
            source_ = Source::None;
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is skipped so that a held key acts once; a held F11 would otherwise keep
            // sending Fullscreen.
            if (e.key.repeat || !handlers.onKey) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    handlers.onKey(Key::Back);
                    break;
                case SDLK_F11:
                    handlers.onKey(Key::Fullscreen);
                    break;
                case SDLK_F12:
                    handlers.onKey(Key::Screenshot);
                    break;
                case SDLK_F3:
                    handlers.onKey(Key::DebugView);
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal event
            // below, so the two values cannot be compared.
            if (controllers_) controllers_->Added(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controllers_) controllers_->Removed(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The sending controller is not checked, so buttons count from any opened one, whereas
            // the stick is read from the first alone.
            if (!handlers.onPadButton) break;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                handlers.onPadButton(PadButton::A);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                handlers.onPadButton(PadButton::Start);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
