/*
 * Plays timed changes of values, single or arranged on a sequence's timeline. Tweens owns the
 * running cores, while the Tween and Sequence handles hold only an id that is looked up on use, so
 * a handle to a dropped tween does nothing. Update and PhysicsStep advance the cores of their own
 * clock: time goes through Goto to ApplyTime and Apply, which hand the value to a setter. Killing
 * only sets a flag, and the memory goes at the end of a pass, so callbacks may kill or create
 * tweens while one runs. Lists by target let the tweens of one object be found without a walk over
 * all of them.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace detail {

// Settings, play state and the loop arithmetic shared by the kinds of tween. A derived type
// supplies what is read at the start and how progress is shown.
struct TweenCore {
    virtual ~TweenCore() = default;

    uint64_t id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    // Negative means endless; SetLoops turns 0 into 1.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    // Takes the unscaled time step instead of the scaled one.
    bool realTime = false;
    bool physicsSteps = false;  // advanced by Tweens::PhysicsStep, not once a frame
    bool relative = false;
    // Tells a tween that was never tied from one whose target has gone; only the second must stop.
    bool hasTarget = false;
    Ref<Object> target;
    // The object whose list in Tweens::byTarget_ holds it while it runs on its own (not in a
    // sequence); nullptr when in none. Its neighbours there, by creation.
    const Object* countedAs = nullptr;
    TweenCore* prevOfTarget = nullptr;
    TweenCore* nextOfTarget = nullptr;
    std::function<void()> onStart, onComplete, onUpdate;

    float delayElapsed = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    // Set at once, while the core stays in memory until the end of a pass in Advance.
    bool killed = false;
    bool inSequence = false;
    // The pass (frame or physics step, by its clock) that shows its start and passes no time.
    uint64_t createdFrame = 0;

    // Reads the start values (the first time the tween runs, after its delay).
    virtual void Capture() {}
    // Shows the state at eased progress `t` (0 start, 1 end) of one loop.
    virtual void Apply(float t) = 0;
    // Shows the state at `time` seconds into one loop (sequences override this).
    virtual void ApplyTime(float time) {
        // A duration of 0 counts as progress 1, which also avoids the division.
        const float t = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        Apply(Evaluate(ease, t));
    }
    // Ids of tweens owned by this one (sequence items), forgotten with it.
    virtual void CollectChildIds(std::vector<uint64_t>&) const {}

    bool TargetGone() const { return hasTarget && !target.Get(); }
    float TotalDuration() const {
        // For one loop after another, without the delay.
        return loops < 0 ? INFINITY : duration * static_cast<float>(loops);
    }

    void EnsureStarted() {
        if (started) return;
        // Set before the callbacks: an onStart that kills with completion comes back here through
        // Goto and must not start the tween twice.
        started = true;
        Capture();
        if (onStart) onStart();
    }

    // Moves to `e` seconds of play (after the delay) and shows that state.
    void Goto(float e) {
        EnsureStarted();
        elapsed = e;
        // Without a length there are no loops to compute; the end is shown whatever the time.
        if (duration <= 0.0f) {
            ApplyTime(duration);
            return;
        }
        const float total = TotalDuration();
        float loopIndex, local;
        // At or past the end the last loop is held at its end. With duration 2 and 3 loops, e = 6
        // gives loop 2 at 2 seconds, where the division would give the start of a fourth loop; e =
        // 5 gives loop 2 at 1 second.
        if (e >= total) {
            loopIndex = static_cast<float>(loops - 1);
            local = duration;
        } else {
            loopIndex = std::floor(e / duration);
            local = e - loopIndex * duration;
        }
        // Odd loops of a yoyo run back: with duration 2, e = 2.5 is loop 1 at 0.5 and shows the
        // state at 1.5 seconds. Two yoyo loops therefore finish at the start value.
        const bool backwards = loopType == LoopType::Yoyo && static_cast<long>(loopIndex) % 2 == 1;
        ApplyTime(backwards ? duration - local : local);
    }
    bool Finished() const { return loops >= 0 && elapsed >= TotalDuration(); }
};

template <class V>
V Lerp(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}
template <>
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    // Shortest way round: flip the end when the two lie in opposite hemispheres.
    glm::quat e = glm::dot(a, b) < 0.0f ? -b : b;
    // At most half a turn is made, whichever sign the end quaternion came with.
    return glm::normalize(glm::slerp(a, e, t));
}

// Moves a value from what `get` returns when the tween starts to its end through `set`. The start
// is not read at creation, so changes made during a delay are taken into account.
template <class V>
struct ValueTween : TweenCore {
    std::function<V()> get;
    std::function<void(V)> set;
    // authoredEnd stays as given and `end` is worked out in Capture: from a start of 3, an
    // authored 2 ends at 5 when relative and at 2 otherwise. Changing `relative` after the start
    // thus has no effect.
    V start{}, end{}, authoredEnd{};
    void Capture() override {
        start = get();
        if constexpr (std::is_same_v<V, glm::quat>)
            end = relative ? start * authoredEnd : authoredEnd;
        else
            end = relative ? start + authoredEnd : authoredEnd;
    }
    // Plain values use `end` itself at the last step, since a + (b - a) may miss it by a rounding
    // error.
    void Apply(float t) override {
        if constexpr (std::is_same_v<V, glm::quat>)
            set(Lerp(start, end, t));
        else
            set(t >= 1.0f ? end : Lerp(start, end, t));
    }
};

// Progress handed straight to a function. `capture` may be empty, but `apply` is called unchecked
// and must be set.
struct CustomTween : TweenCore {
    std::function<void()> capture;
    std::function<void(float)> apply;
    void Capture() override {
        if (capture) capture();
    }
    void Apply(float t) override { apply(t); }
};

// A timeline whose items are tweens it owns and callbacks. It overrides ApplyTime and works in
// seconds, so progress and the ease of the sequence itself play no part. The code that adds items
// must refresh `duration` from End().
struct SequenceCore : TweenCore {
    struct Item {
        float at = 0.0f;
        std::unique_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    // Where Join places the next tween; callbacks and intervals leave it alone.
    float lastStart = 0.0f;
    float shown = -1.0f;
    // The end of the last interval appended (seconds of the timeline): an interval is only a
    // place on the timeline, so it takes no item (a delayed call, one per tile laid, is then one
    // callback item and no tween of its own).
    float intervalsEnd = 0.0f;

    void Apply(float) override {}
    void ApplyTime(float time) override {
        // Callbacks fire once when the play head first passes them (forward).
        for (auto& it : items) {
            if (it.tween) {
                // A tween not yet reached is left alone, so it reads its start value only when the
                // play head arrives. One already started is still moved when the head runs back,
                // which returns it to its start. The small tolerance absorbs rounding in summed
                // times.
                if (time + 1e-6f < it.at && !it.tween->started) continue;
                // A dead item is passed over and the rest of the timeline plays on.
                if (it.tween->killed || it.tween->TargetGone()) continue;
                // An item at 1 second lasting 2 is held at its end, local 2, when the head stands
                // at 5.
                const float local = std::clamp(time - it.at, 0.0f, it.tween->TotalDuration());
                it.tween->Goto(local);
            } else if (!it.fired && time + 1e-6f >= it.at) {
                // Set before the call, so a callback that completes its own sequence does not fire
                // again.
                it.fired = true;
                if (it.callback) it.callback();
            }
        }
        shown = time;
    }
    // Goes into nested sequences as well, because their items are freed along with the outermost
    // one.
    void CollectChildIds(std::vector<uint64_t>& out) const override {
        for (const auto& it : items)
            if (it.tween && it.tween->id) {
                out.push_back(it.tween->id);
                it.tween->CollectChildIds(out);
            }
    }
    // The latest end among items and intervals; a callback has no length and counts with its own
    // position.
    float End() const {
        float end = intervalsEnd;
        for (const auto& it : items)
            end = std::max(end, it.at + (it.tween ? it.tween->TotalDuration() : 0.0f));
        return end;
    }
};

}  // namespace detail

using detail::TweenCore;

// ---------------------------------------------------------------------------------------------

detail::TweenCore* Tween::Core() const {
    // Gives nullptr for an empty handle or a dropped tween, which turns the setters below into
    // no-ops. A killed tween is still found until a pass drops it.
    return owner_ ? owner_->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = seconds;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Zero loops would make the total duration 0, so one loop is the least.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (auto* c = Core()) c->realTime = realTime;
    return *this;
}
Tween& Tween::InPhysicsSteps() {
    if (auto* c = Core()) {
        c->physicsSteps = true;
        // Add stamped the frame count, but this tween is compared with step numbers. Outside a
        // step, with step_ at 10, it gets 11: step 11 shows the start and step 12 moves it. Inside
        // step 10 it gets 10, so step 11 already advances it in full.
        c->createdFrame = owner_->stepping_ ? owner_->step_ : owner_->step_ + 1;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Core()) c->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(const Object& target) {
    if (auto* c = Core()) {
        c->hasTarget = true;
        c->target = Ref<Object>(const_cast<Object*>(&target));
        // A core has one pair of list links, so it must leave its old list before joining another.
        // A sequence item keeps its target but joins no list, as its sequence drives it.
        owner_->Uncount(*c);
        if (!c->inSequence) owner_->Count(*c, target);
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* c = Core()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* c = Core();
    if (!c || c->killed) return;
    // Set before the jump to the end, so a Kill from a callback returns at once and onComplete
    // cannot run twice this way.
    c->killed = true;
    // An endless tween has no end to show, and a target that is gone must not be written to.
    if (complete && c->loops >= 0 && !c->TargetGone()) {
        c->Goto(c->TotalDuration());
        if (c->onComplete) c->onComplete();
    }
}

bool Tween::IsActive() const {
    const TweenCore* c = Core();
    // The flag is needed because a killed tween can still be looked up until the pass that drops
    // it.
    return c && !c->killed;
}

float Tween::Duration() const {
    const TweenCore* c = Core();
    return c ? c->duration : 0.0f;
}

// ---------------------------------------------------------------------------------------------

Sequence& Sequence::Insert(float at, Tween tween) {
    // The cast relies on the id belonging to a SequenceCore, as those from CreateSequence do.
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    if (!seq || !owner_) return *this;
    auto& running = owner_->running_;
    for (auto& up : running) {
        // Only a tween still running on its own can be taken; one already placed, already dropped,
        // or the sequence itself changes nothing.
        if (up && up->id == tween.Id() && !up->inSequence && up.get() != seq) {
            // From here on, killing by target no longer reaches this tween directly.
            owner_->Uncount(*up);
            up->inSequence = true;
            detail::SequenceCore::Item item;
            item.at = at;
            // Moves the ownership and leaves a null slot for Advance to remove. Erasing it here
            // would shift the indices of a pass under way. The entry in byId_ stays right, as the
            // core itself does not move.
            item.tween = std::move(up);
            seq->items.push_back(std::move(item));
            seq->lastStart = at;
            seq->duration = seq->End();
            break;
        }
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    // Starts where the timeline ends now: after items ending at 2 seconds, the tween is placed at
    // 2.
    return seq ? Insert(seq->End(), tween) : *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    // Starts together with the tween placed last, even if a callback was added in between.
    return seq ? Insert(seq->lastStart, tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    if (!seq) return *this;
    // With an end at 2, an interval of 0.5 moves it to 2.5, where the next Append goes. The max
    // keeps a negative interval from shortening an earlier one.
    seq->intervalsEnd = std::max(seq->intervalsEnd, seq->End() + seconds);
    seq->duration = seq->End();
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    if (!seq) return *this;
    detail::SequenceCore::Item item;
    item.at = at;
    item.callback = std::move(fn);
    seq->items.push_back(std::move(item));
    // A callback later than the other items lengthens the sequence, otherwise the play head would
    // never reach it.
    seq->duration = seq->End();
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* seq = static_cast<detail::SequenceCore*>(Core());
    return seq ? InsertCallback(seq->End(), std::move(fn)) : *this;
}

// ---------------------------------------------------------------------------------------------

Tweens::Tweens() = default;
// Defined here because deleting the cores needs the complete TweenCore.
Tweens::~Tweens() = default;

detail::TweenCore* Tweens::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

Tween Tweens::Add(std::unique_ptr<TweenCore> core) {
    // Ids only grow, so their order is the order of creation; the target lists and Kill depend on
    // that.
    core->id = nextId_++;
    // Made outside the tween step: its first step is the coming one and passes no time. Made by a
    // callback inside the step: it runs in full from the next step.
    core->createdFrame = updating_ && !stepping_ ? frame_ : frame_ + 1;
    // Points at the core and not at its slot, so it survives growth of the vector and a move into
    // a sequence.
    byId_[core->id] = core.get();
    running_.push_back(std::move(core));
    return Tween(this, running_.back()->id);
}

template <class V>
static std::unique_ptr<TweenCore> MakeValue(std::function<V()> get, std::function<void(V)> set,
                                            V end, float duration) {
    auto t = std::make_unique<detail::ValueTween<V>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->authoredEnd = end;
    t->duration = duration;
    return t;
}

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float e, float d) {
    // The getter is first called when the tween starts, not here.
    return Add(MakeValue<float>(std::move(g), std::move(s), e, d));
}
Tween Tweens::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 e,
                 float d) {
    return Add(MakeValue<glm::vec2>(std::move(g), std::move(s), e, d));
}
Tween Tweens::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 e,
                 float d) {
    return Add(MakeValue<glm::vec3>(std::move(g), std::move(s), e, d));
}
Tween Tweens::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 e,
                 float d) {
    return Add(MakeValue<glm::vec4>(std::move(g), std::move(s), e, d));
}
Tween Tweens::To(std::function<glm::quat()> g, std::function<void(glm::quat)> s, glm::quat e,
                 float d) {
    return Add(MakeValue<glm::quat>(std::move(g), std::move(s), e, d));
}

Tween Tweens::Custom(std::function<void()> capture, std::function<void(float)> apply,
                     float duration) {
    auto t = std::make_unique<detail::CustomTween>();
    t->capture = std::move(capture);
    t->apply = std::move(apply);
    t->duration = duration;
    return Add(std::move(t));
}

Sequence Tweens::CreateSequence() {
    // Runs in running_ like a tween. While empty its duration is 0, so without a delay it ends on
    // its first pass; items must be added before that.
    Tween t = Add(std::make_unique<detail::SequenceCore>());
    return Sequence(this, t.Id());
}

Sequence Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    Sequence s = CreateSequence();
    // For 2 seconds the interval puts the end at 2, the callback lands there, and the sequence
    // lasts 2.
    s.AppendInterval(seconds).AppendCallback(std::move(fn));
    return s;
}

// Links `c` into the target's list in order of id. It must be in no list at this point.
void Tweens::Count(TweenCore& c, const Object& target) {
    c.countedAs = &target;
    TargetList& list = byTarget_[&target];
    // A tween is nearly always tied right after it is made, so its place is at the end.
    TweenCore* before = list.last;
    while (before && before->id > c.id) before = before->prevOfTarget;
    // With 4 and 9 listed, tying 7 steps back over 9 and lands behind 4. Without a smaller id it
    // becomes the first.
    TweenCore* after = before ? before->nextOfTarget : list.first;
    c.prevOfTarget = before;
    c.nextOfTarget = after;
    (before ? before->nextOfTarget : list.first) = &c;
    (after ? after->prevOfTarget : list.last) = &c;
}

void Tweens::Uncount(TweenCore& c) {
    if (!c.countedAs) return;
    // countedAs serves only as a key and is not dereferenced, so this also works once the object
    // is gone.
    auto it = byTarget_.find(c.countedAs);
    TargetList& list = it->second;
    (c.prevOfTarget ? c.prevOfTarget->nextOfTarget : list.first) = c.nextOfTarget;
    (c.nextOfTarget ? c.nextOfTarget->prevOfTarget : list.last) = c.prevOfTarget;
    // Emptied lists are removed, so a key that is present has at least one tween.
    if (!list.first) byTarget_.erase(it);
    c.countedAs = nullptr;
    c.prevOfTarget = c.nextOfTarget = nullptr;
}

TweenCore* Tweens::NextOfTarget(const Object& target, const TweenCore* c, uint64_t afterId) const {
    // Valid even if a completion killed `c`, since killed tweens keep their links until a pass
    // drops them.
    if (c->countedAs == &target) return c->nextOfTarget;
    // A completion moved `c` out of the list (into a sequence, or to another object): go on
    // from the first one made after it.
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return nullptr;
    TweenCore* next = it->second.first;
    while (next && next->id <= afterId) next = next->nextOfTarget;
    return next;
}

int Tweens::Kill(const Object& target, bool complete) {
    // Most objects switched off have nothing tied to them (a level's thousands of tiles).
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return 0;
    // Tweens made by the completions below are not killed, as a walk of the tweens running at
    // the call would not reach them.
    const uint64_t end = nextId_;
    int n = 0;
    for (TweenCore* c = it->second.first; c && c->id < end;) {
        // Kept from before the completion runs, because the walk goes on from this id if the tween
        // changes lists.
        const uint64_t id = c->id;
        // The lists are keyed by address, so the reference decides whether the tween is tied to
        // this very object.
        if (!c->killed && c->hasTarget && c->target.Get() == &target) {
            Tween(this, id).Kill(complete);
            ++n;
        }
        c = NextOfTarget(target, c, id);
    }
    return n;
}

void Tweens::KillAll() {
    // No end is shown and no completion runs. Items of a sequence stop with it, and null slots are
    // those moved into sequences.
    for (auto& c : running_)
        if (c) c->killed = true;
}

int Tweens::ActiveCount() const {
    int n = 0;
    // A sequence counts once, whatever it holds.
    for (const auto& c : running_) n += (c && !c->killed) ? 1 : 0;
    return n;
}

bool Tweens::IsTweening(const Object& target) const {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return false;
    // Killed tweens may still be listed, hence the flag check. Tweens placed in a sequence are not
    // found here.
    for (const TweenCore* c = it->second.first; c; c = c->nextOfTarget)
        if (!c->killed && c->hasTarget && c->target.Get() == &target) return true;
    return false;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    ++frame_;
    Advance(false, deltaTime, unscaledDeltaTime);
}

void Tweens::PhysicsStep(float stepSeconds) {
    ++step_;
    // Lets Add and InPhysicsSteps tell a call from inside a step from one made outside.
    stepping_ = true;
    // Both times are the step, so realTime makes no difference here.
    Advance(true, stepSeconds, stepSeconds);
    stepping_ = false;
}

void Tweens::Advance(bool physicsSteps, float deltaTime, float unscaledDeltaTime) {
    const uint64_t pass = physicsSteps ? step_ : frame_;
    ++updating_;
    const size_t n = running_.size();  // tweens made by callbacks run from the next pass
    for (size_t i = 0; i < n; ++i) {
        // A callback may add tweens and make the vector reallocate; the core stays put, a
        // reference to the slot would not.
        TweenCore* c = running_[i].get();
        if (!c || c->killed || c->physicsSteps != physicsSteps) continue;
        // Checked before the setters run, as they may write into the target. The tween ends
        // without its completion.
        if (c->TargetGone()) {
            c->killed = true;
            continue;
        }
        // A tween made earlier in this frame shows its start now and advances from the next.
        float dt = c->realTime ? unscaledDeltaTime : deltaTime;
        if (c->createdFrame == pass) dt = 0.0f;
        if (c->delayElapsed < c->delay) {
            c->delayElapsed += dt;
            if (c->delayElapsed < c->delay) continue;
            // The time beyond the delay is played at once: with a delay of 0.5, 0.45 waited and a
            // step of 0.1, the tween starts 0.05 seconds in.
            dt = c->delayElapsed - c->delay;
        }
        c->Goto(c->elapsed + dt);
        if (c->killed) continue;  // a callback killed it
        if (c->onUpdate) c->onUpdate();
        if (c->Finished()) {
            // Set before onComplete, which thus sees an inactive tween and cannot complete it
            // again.
            c->killed = true;
            if (c->onComplete) c->onComplete();
        }
    }
    // Drop ended tweens (those placed in sequences are already null here).
    std::vector<uint64_t> ids;
    for (auto& c : running_)
        if (c && c->killed) {
            ids.clear();
            c->CollectChildIds(ids);
            // The items are freed with their sequence, so their ids must go first or byId_ would
            // keep dangling pointers.
            for (uint64_t id : ids) byId_.erase(id);
            byId_.erase(c->id);
            // Must come before the reset, because the neighbours in the target's list point at
            // this core.
            Uncount(*c);
            c.reset();
        }
    // Keeps the order of the remaining tweens and also removes the slots emptied by
    // Sequence::Insert.
    running_.erase(std::remove(running_.begin(), running_.end(), nullptr), running_.end());
    --updating_;
}

// ---------------------------------------------------------------------------------------------
// Transform tweens

namespace {
Tweens& TweensOf(Transform& t) {
    return t.gameObject().world().tweens();
}

// The functions of these tweens hold a bare Transform pointer. The transform lives inside its
// scene object, so tying the tween to that object stops it before the pointer is used after the
// object has gone.
Tween Tied(Tween tw, Transform& t) {
    tw.SetTarget(t.gameObject());
    return tw;
}

template <int Axis, bool Local>
Tween MoveAxis(Transform& t, float end, float duration) {
    Transform* tr = &t;
    return Tied(
        TweensOf(t).To([tr] { return (Local ? tr->localPosition() : tr->position())[Axis]; },
                       [tr](float v) {
                           // Reads the whole position again and replaces one component, so tweens
                           // on different axes can run together.
                           glm::vec3 p = Local ? tr->localPosition() : tr->position();
                           p[Axis] = v;
                           if (Local)
                               tr->SetLocalPosition(p);
                           else
                               tr->SetPosition(p);
                       },
                       end, duration),
        t);
}
}  // namespace

Tween DOMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    // Goes through the world setter each time, so the path stays in world space even if the parent
    // moves meanwhile.
    return Tied(TweensOf(t).To([tr] { return tr->position(); },
                               [tr](glm::vec3 v) { tr->SetPosition(v); }, end, duration),
                t);
}
Tween DOMoveX(Transform& t, float end, float d) {
    return MoveAxis<0, false>(t, end, d);
}
Tween DOMoveY(Transform& t, float end, float d) {
    return MoveAxis<1, false>(t, end, d);
}
Tween DOMoveZ(Transform& t, float end, float d) {
    return MoveAxis<2, false>(t, end, d);
}
Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    return Tied(TweensOf(t).To([tr] { return tr->localPosition(); },
                               [tr](glm::vec3 v) { tr->SetLocalPosition(v); }, end, duration),
                t);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
    return MoveAxis<0, true>(t, end, d);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
    return MoveAxis<1, true>(t, end, d);
}
Tween DOLocalMoveZ(Transform& t, float end, float d) {
    return MoveAxis<2, true>(t, end, d);
}

Tween DORotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    Transform* tr = &t;
    return Tied(TweensOf(t).To([tr] { return tr->rotation(); },
                               [tr](glm::quat q) { tr->SetRotation(q); }, end, duration),
                t);
}
Tween DORotate(Transform& t, const glm::vec3& euler, float duration) {
    // The angles become one quaternion and the shortest way is taken: from 0, a y of 270 turns 90
    // degrees backwards, and 360 does not turn at all.
    return DORotateQuaternion(t, EulerToQuat(euler), duration);
}
Tween DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    Transform* tr = &t;
    return Tied(TweensOf(t).To([tr] { return tr->localRotation(); },
                               [tr](glm::quat q) { tr->SetLocalRotation(q); }, end, duration),
                t);
}
Tween DOLocalRotate(Transform& t, const glm::vec3& euler, float duration) {
    return DOLocalRotateQuaternion(t, EulerToQuat(euler), duration);
}
Tween DOScale(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    return Tied(TweensOf(t).To([tr] { return tr->localScale(); },
                               [tr](glm::vec3 v) { tr->SetLocalScale(v); }, end, duration),
                t);
}
Tween DOScale(Transform& t, float end, float duration) {
    return DOScale(t, glm::vec3(end), duration);
}

Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    struct State {
        glm::vec3 original{1.0f};
        std::vector<glm::vec3> points;  // offsets at evenly spaced times; the last is zero
    };
    // Shared because capture and apply are stored as separate functions but need the same points.
    auto state = std::make_shared<State>();
    Transform* tr = &t;
    auto capture = [state, tr, duration, strength, vibrato, randomness, fadeOut] {
        state->original = tr->localScale();
        // A vibrato of 10 over 0.5 seconds gives 5 shakes; very short durations still get one.
        const int shakes = std::max(1, static_cast<int>(static_cast<float>(vibrato) * duration));
        state->points.clear();
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < shakes; ++i) {
            // Fading 5 shakes scales them by 1, 0.8, 0.6, 0.4 and 0.2.
            const float k =
                fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
            // Each shake turns away from the last one by up to `randomness` degrees.
            angle += 180.0f + Random::Range(-randomness, randomness);
            const float a = glm::radians(angle);
            const float b = glm::radians(Random::Range(-randomness, randomness));
            // A unit vector: `a` is the heading around y and `b` the tilt out of that plane, so
            // `strength` alone sets the size.
            glm::vec3 dir(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            state->points.push_back(dir * strength * k);
        }
        state->points.push_back(glm::vec3(0.0f));
    };
    auto apply = [state, tr](float p) {
        // Restores the captured scale exactly. As p is below 1 further down, index i + 1 stays
        // within the points.
        if (p >= 1.0f || state->points.size() < 2) {
            tr->SetLocalScale(state->original);
            return;
        }
        // With 6 points, p = 0.5 gives x = 2.5, halfway between points 2 and 3.
        const float x = p * static_cast<float>(state->points.size() - 1);
        const size_t i = static_cast<size_t>(x);
        const float f = x - static_cast<float>(i);
        const glm::vec3 off = state->points[i] + (state->points[i + 1] - state->points[i]) * f;
        tr->SetLocalScale(state->original + off);
    };
    Tween tw = TweensOf(t).Custom(capture, apply, duration);
    // The points are evenly spaced in time only while progress is linear.
    tw.SetEase(Ease::Linear);
    return Tied(tw, t);
}

}  // namespace engine
