#pragma once
// The primary pointer (first touch on a phone, left mouse button on a desktop) and the screen
// size, as the game reads them: went down this frame, is held, went up this frame, position in
// pixels with the origin at the bottom-left and y up.
//
// Pointer sources (the window's event pump, the scripted source of tests and the autoplay bot)
// queue events; the state of a frame is settled the first time it is read in that frame, from the
// events queued before the frame began. A press and release queued for the same frame read as
// down and up in that frame (a tap), with the button not held.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class World;

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    glm::vec2 position;  // pixels, origin bottom-left
};

// Press, move and release queued for the next frame; the bot and tests drive the game with it.
class ScriptedPointer {
public:
    void Press(const glm::vec2& position);
    void Move(const glm::vec2& position);
    void Release();
    void Release(const glm::vec2& position);
    // Press and release at one place in the next frame.
    void Tap(const glm::vec2& position);
};

class Input {
public:
    // `button` 0 is the primary pointer; other buttons never report.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();

    static int screenWidth();
    static int screenHeight();
    // The window or device reports its size here (pixels); the default is a 1080 x 1920 portrait.
    static void SetScreenSize(int width, int height);

    static ScriptedPointer& Script();
    // Queues an event for the next frame (window backends call this as events arrive).
    static void Queue(PointerEventKind kind, const glm::vec2& position);
    // Forgets all state and queued events and restores the default screen (tests, new runs).
    static void Reset();

    // --- Recording and replaying a run ------------------------------------------------------
    // Every event, whichever source queued it, is seen here as a frame takes it: with the frame
    // count of that frame. A run's input is these events, whether a person or the bot played.
    using Observer = std::function<void(uint64_t frame, const PointerEvent& event)>;
    static void SetObserver(Observer observer);
    // While replaying, events from the live sources (the window, the bot, scripts) are dropped;
    // only QueueReplayed reaches the game.
    static void SetReplaying(bool replaying);
    static bool Replaying();
    // A recorded event, taken in frame `frame` of `world` (or the first frame that reads input
    // after it, as when it was recorded).
    static void QueueReplayed(const World& world, uint64_t frame, const PointerEvent& event);

private:
    static void Settle();
};

}  // namespace engine
