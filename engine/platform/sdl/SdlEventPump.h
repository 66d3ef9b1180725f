#pragma once
// Turns SDL's events into the engine's: the primary pointer (left mouse button or the first
// touch, in drawable pixels from the bottom-left) into Input, focus and minimising into a pause
// state, the keys and controller buttons the app maps into actions, the window closing.
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine::sdl {

class Window;
class Controllers;

enum class Key { Back, Fullscreen, Screenshot, DebugView };
enum class PadButton { A, Start };

struct EventHandlers {
    // The app went to the background (true: focus lost, minimised) or came back (false).
    std::function<void(bool paused)> onPause;
    std::function<void()> onQuit;
    std::function<void(Key)> onKey;
    std::function<void(PadButton)> onPadButton;
    // The drawable changed size (pixels).
    std::function<void(glm::ivec2)> onResize;
};

class EventPump {
public:
    // Positions are mapped into `window`'s drawable; `controllers` (may be null) opens and closes
    // game controllers as they come and go.
    EventPump(const Window& window, std::shared_ptr<Controllers> controllers);

    // Takes every waiting event.
    void Pump(const EventHandlers& handlers);
    void Handle(const SDL_Event& event, const EventHandlers& handlers);

    bool paused() const { return paused_; }
    bool pointerHeld() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    glm::vec2 FromWindow(int x, int y) const;
    glm::vec2 FromNormalised(float x, float y) const;
    void SetPaused(bool paused, const EventHandlers& handlers);
    void ReleasePointer();

    const Window& window_;
    std::shared_ptr<Controllers> controllers_;
    Source source_ = Source::None;
    int64_t finger_ = 0;  // the touch that holds the pointer
    glm::vec2 last_{0.0f};
    bool focusLost_ = false;
    bool minimised_ = false;
    bool paused_ = false;
};

}  // namespace engine::sdl
