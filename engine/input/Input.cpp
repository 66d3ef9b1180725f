/*
 * Collects pointer events in a queue and turns them into one steady state per frame. Each event
 * carries the world and frame it is due in; the first read of a frame runs Settle, which applies
 * the due events in order and leaves the others queued. Live sources enter through Queue and
 * recorded ones through QueueReplayed, and both meet in Settle, where the observer sees them.
 * Everything lives in one static State that has no lock, so calls belong on one thread.
 */
#include "engine/input/Input.h"

#include "engine/World.h"

namespace engine {

namespace {

struct Queued {
    PointerEvent event;
    const World* world;
    uint64_t dueFrame;  // first frame whose state includes this event
};

// The down and up flags are edges that the next settled frame clears, while held and position last
// until an event changes them.
struct State {
    bool down = false, held = false, up = false;
    glm::vec2 position{0.0f};
    int width = 1080, height = 1920;
    const World* world = nullptr;
    uint64_t frame = 0;
    std::vector<Queued> queue;
    Input::Observer observer;
    bool replaying = false;
};

State& S() {
    static State s;
    return s;
}

// Without a world the count is 0, so an event queued then is due in frame 1.
uint64_t CurrentFrame(const World* w) {
    return w ? w->time().frameCount : 0;
}

ScriptedPointer g_script;

}  // namespace

void Input::Queue(PointerEventKind kind, const glm::vec2& position) {
    if (S().replaying) return;  // the recording plays instead
    const World* w = World::Current();
    // Whatever frame is being built or was just finished, the event belongs to the next one.
    S().queue.push_back({{kind, position}, w, CurrentFrame(w) + 1});
}

void Input::Settle() {
    State& s = S();
    const World* w = World::Current();
    const uint64_t frame = CurrentFrame(w);
    // Later reads in a frame stop here, so they all see the same answer. An event queued in frame
    // 10 is due in 11; if nothing reads input until 13, it is applied then.
    if (w == s.world && frame == s.frame) return;
    if (w != s.world) {
        // A new world starts a new run: no button carries over from the last one.
        s.held = false;
        s.world = w;
    }
    s.frame = frame;
    s.down = s.up = false;
    std::vector<Queued> later;
    for (const Queued& q : s.queue) {
        // Only events of this same world can wait. One queued under another world, or before there
        // was one, is taken at once, since its frame number means nothing here.
        if (q.world == w && q.dueFrame > frame) {
            later.push_back(q);
            continue;
        }
        s.position = q.event.position;
        // This runs while the queue is being walked, so an observer must not queue events.
        if (s.observer) s.observer(frame, q.event);
        switch (q.event.kind) {
            case PointerEventKind::Down:
                // A second Down while held gives no new edge, and an Up without a press gives none
                // either. Down then Up in one frame leaves down and up true and held false.
                if (!s.held) s.down = true;
                s.held = true;
                break;
            case PointerEventKind::Up:
                if (s.held) s.up = true;
                s.held = false;
                break;
            case PointerEventKind::Move:
                break;
        }
    }
    s.queue.swap(later);
}

bool Input::GetMouseButtonDown(int button) {
    Settle();
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    Settle();
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    Settle();
    return button == 0 && S().up;
}
glm::vec2 Input::mousePosition() {
    Settle();
    return S().position;
}

int Input::screenWidth() {
    return S().width;
}
int Input::screenHeight() {
    return S().height;
}
void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window reports 0: keep the last size
    S().width = width;
    S().height = height;
}

void Input::SetObserver(Observer observer) {
    S().observer = std::move(observer);
}

void Input::SetReplaying(bool replaying) {
    S().replaying = replaying;
}

bool Input::Replaying() {
    return S().replaying;
}

// The frame is used as given, without Queue's + 1, because the observer reported the frame that
// took the event. It also passes by the replaying check.
void Input::QueueReplayed(const World& world, uint64_t frame, const PointerEvent& event) {
    S().queue.push_back({event, &world, frame});
}

ScriptedPointer& Input::Script() {
    return g_script;
}

// This also drops the observer and ends replaying, so both must be set again afterwards.
void Input::Reset() {
    S() = State();
}

void ScriptedPointer::Press(const glm::vec2& position) {
    Input::Queue(PointerEventKind::Down, position);
}
void ScriptedPointer::Move(const glm::vec2& position) {
    Input::Queue(PointerEventKind::Move, position);
}
void ScriptedPointer::Release() {
    // Where the pointer will be once the events queued so far have been taken.
    const auto& q = S().queue;
    // After Press at (10, 20) and Move to (30, 40) in one frame, the release lands at (30, 40),
    // though the settled position is still the old one.
    Input::Queue(PointerEventKind::Up, q.empty() ? S().position : q.back().event.position);
}
void ScriptedPointer::Release(const glm::vec2& position) {
    Input::Queue(PointerEventKind::Up, position);
}
void ScriptedPointer::Tap(const glm::vec2& position) {
    Press(position);
    Release(position);
}

}  // namespace engine
