/*
 * Runs the game world: it owns scene objects, templates, routines, delayed calls and tweens, and
 * takes them through each frame in a fixed order of phases. Components enter through Register and
 * Activate, which fill the lists that the phases walk in creation order. Code called from a phase
 * may create, switch off or destroy things, so passes fix their length up front, destruction first
 * only marks, and FlushDestroyed frees the memory later. Instancing copies a whole tree before
 * waking it.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Tween.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Game time is summed from float frame times; a wait due "now" must not slip a frame because
// the sum landed a hair short.
constexpr double kTimeEpsilon = 1e-5;
// Frames slower than this do not run more fixed steps (avoids a spiral after a stall).
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : tweens_(std::make_unique<Tweens>()) {
    // Worlds nest like a stack: the newest is the one Current returns, and it remembers the one it
    // displaced so that the destructor can hand the place back.
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    // Tear-down delivers OnDisable and OnDestroy so that static subscriptions are undone.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& o : objects_)
        if (!o->transform_.parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyNow(*o, true);
    FlushDestroyed();
    // A coroutine handle does not own its frame, so a suspended routine is destroyed by hand, and
    // before the objects go, since locals in the frame may refer to them.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    delayed_.clear();
    objects_.clear();
    templates_.clear();
    tweens_.reset();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::Current() {
    return g_current;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void World::Step(float dt) {
    inFrame_ = true;
    PlatformEvents(dt);  // 1. clocks, scene builds, pointer and app events
    FixedSteps();        // 2. FixedUpdate, physics step, triggers (per fixed step)
    StartComponents();   // 3. Start for components that have not started ...
    UpdateComponents();  //    ... then Update, in creation order
    RunDueRoutines();    // 4. routines and delayed calls that are due,
    RunDueDelayedCalls();
    UpdateTweens();          //    tweens (scaled and real time),
    Animate();               //    animators
    LateUpdateComponents();  // 5. LateUpdate
    Render();                // 6. cameras, then UI (no-op when headless)
    EndOfFrame();            // 7. end-of-frame routines, then deferred destruction
    inFrame_ = false;
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // Counts scaled time, so game time has to be moving. One second at dt 0.25 takes 4 frames at
    // time scale 1 and 8 at 0.5; the epsilon avoids an extra frame.
    const double end = time_.time + seconds - kTimeEpsilon;
    while (time_.time < end) Step(dt);
}

void World::PlatformEvents(float dt) {
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup = time_.unscaledTime;
    time_.time += time_.deltaTime;
    // The build waits until the old scene is gone. Requested inside frame 10, its objects are
    // flushed at the end of 10 and the build runs in 11; requested between frames 10 and 11, the
    // request counts as frame 11 and the build runs in 12.
    if (sceneBuildNextFrame_ && time_.frameCount > sceneRequestFrame_) {
        sceneBuildNextFrame_ = false;
        activeScene_ = nextScene_++;
        activeSceneName_ = pendingScene_;
        const bool ok = sceneBuilder_ ? sceneBuilder_(*this, pendingScene_) : false;
        if (!ok) Log::Error("LoadScene: could not build scene \"" + pendingScene_ + "\"");
        auto done = std::move(sceneDone_);
        sceneDone_ = {};
        if (done) done(ok);
    }
    RunPhase(FramePhase::PlatformEvents, dt);
}

// Turns uneven frame times into equal steps and carries the rest over. With a fixed step of 0.02,
// a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
void World::FixedSteps() {
    accumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    while (accumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
        accumulator_ -= time_.fixedDeltaTime;
        // When a ninth step is due in one frame, the whole backlog is dropped, so fixed time falls
        // behind game time instead of frames growing ever longer.
        if (++steps > kMaxFixedStepsPerFrame) {
            accumulator_ = 0.0;
            break;
        }
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        // Components added by a FixedUpdate wait for the next step. The started_ test holds back
        // those whose Start is still to come, since StartComponents runs after the fixed steps.
        const size_t n = fixedUpdateList_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdateList_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        tweens_->PhysicsStep(time_.fixedDeltaTime);
        RunPhase(FramePhase::PhysicsStep, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
}

void World::StartComponents() {
    // Components that become live during this pass start next frame.
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
        c->queuedForStart_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before Start, so that a component toggled inside its own Start is not queued a
        // second time. It is also set without a Start hook, because the update passes test it.
        c->started_ = true;
        if (c->HasHook(kHookStart)) c->Start();
    }
}

bool World::WantsUpdate(const Component& c) {
    return !c.dead_ && !c.resting_ && c.enabled_ && c.owner_->activeInHierarchy_ &&
           c.HasHook(kHookUpdate);
}

// Lists a component once, with updateListed_ as the guard. During a pass the order number decides:
// while order 5 updates, a component of order 9 that is switched on goes into updateDuringPass_
// and still gets its turn, while one of order 3 has missed it and joins at the next merge.
void World::ListForUpdate(Component& c) {
    if (c.updateListed_ || !WantsUpdate(c)) return;
    c.updateListed_ = true;
    if (updatePassRunning_ && c.order_ > updatePassOrder_) {
        auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
        // Order only rises during a pass, so the insert lands behind the entries UpdateComponents
        // has already run and its cursor stays right.
        updateDuringPass_.insert(
            std::upper_bound(updateDuringPass_.begin(), updateDuringPass_.end(), &c, byOrder), &c);
    } else {
        updateJoining_.push_back(&c);
    }
}

// Leaves updateList_ sorted by order and without components that want no update. Only the
// newcomers are sorted, then merged in: 1, 4, 6 with newcomers 5, 2 gives 1, 2, 4, 5, 6.
void World::MergeUpdateList() {
    // Has a side effect: a component that is dropped loses its listed flag, without which
    // ListForUpdate would refuse to take it back later.
    auto keep = [](Component* c) {
        if (WantsUpdate(*c)) return true;
        c->updateListed_ = false;
        return false;
    };
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                     [&](Component* c) { return !keep(c); }),
                      updateList_.end());
    if (updateJoining_.empty()) return;
    updateJoining_.erase(std::remove_if(updateJoining_.begin(), updateJoining_.end(),
                                        [&](Component* c) { return !keep(c); }),
                         updateJoining_.end());
    std::sort(updateJoining_.begin(), updateJoining_.end(), byOrder);
    const size_t middle = updateList_.size();
    updateList_.insert(updateList_.end(), updateJoining_.begin(), updateJoining_.end());
    updateJoining_.clear();
    std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<long>(middle),
                       updateList_.end(), byOrder);
}

void World::RunUpdate(Component& c) {
    // Recorded even if the component is skipped, as ListForUpdate compares against it. The state
    // is tested again below because an earlier Update may have changed it.
    updatePassOrder_ = c.order_;
    if (c.started_ && c.isActiveAndEnabled() && !c.resting_) c.Update();
}

// Walks updateList_ and updateDuringPass_ together as one sequence in creation order. With 2, 6, 8
// listed and 7 switched on by 6, the calls go 2, 6, 7, 8.
void World::UpdateComponents() {
    MergeUpdateList();
    updatePassRunning_ = true;
    updatePassOrder_ = 0;
    size_t during = 0;  // next of updateDuringPass_ to run
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        while (during < updateDuringPass_.size() && updateDuringPass_[during]->order_ < c->order_)
            RunUpdate(*updateDuringPass_[during++]);
        RunUpdate(*c);
    }
    while (during < updateDuringPass_.size()) RunUpdate(*updateDuringPass_[during++]);
    updatePassRunning_ = false;
    updateJoining_.insert(updateJoining_.end(), updateDuringPass_.begin(), updateDuringPass_.end());
    updateDuringPass_.clear();
}

void World::LateUpdateComponents() {
    const size_t n = lateUpdateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdateList_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void World::UpdateTweens() {
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
}
void World::Animate() {
    RunPhase(FramePhase::Animate, time_.deltaTime);
}
void World::Render() {
    RunPhase(FramePhase::Render, time_.unscaledDeltaTime);
}

void World::EndOfFrame() {
    // Before the flush, so that end-of-frame routines can still reach objects destroyed in this
    // frame, and what they destroy goes in the same flush.
    ResumeRoutines(true);
    FlushDestroyed();
}

void World::RunPhase(FramePhase phase, float dt) {
    // Hooks may add or remove hooks while the phase runs (an animator disabled by an animation
    // event, a particle effect that switches its object off): removals only blank the entry, so
    // no later hook of this pass is skipped; hooks added now run from the next pass.
    ++runningPhases_;
    const size_t n = phaseHooks_.size();
    for (size_t i = 0; i < n; ++i)
        if (phaseHooks_[i].phase == phase && phaseHooks_[i].fn) {
            auto fn = phaseHooks_[i].fn;  // the hook may remove itself
            fn(dt);
        }
    // A hook can start a nested phase; only the outermost closes the gaps, since erasing entries
    // earlier would shift the indices an outer loop still uses.
    if (--runningPhases_ == 0) DropRemovedHooks();
}

void World::DropRemovedHooks() {
    if (!hooksRemoved_) return;
    hooksRemoved_ = false;
    phaseHooks_.erase(std::remove_if(phaseHooks_.begin(), phaseHooks_.end(),
                                     [](const PhaseHook& h) { return !h.fn; }),
                      phaseHooks_.end());
}

int World::AddPhaseHook(FramePhase phase, std::function<void(float)> fn) {
    phaseHooks_.push_back({nextHookId_, phase, std::move(fn)});
    return nextHookId_++;
}

void World::RemovePhaseHook(int id) {
    // Hooks are kept in the order of their ids; the gaps close at the next phase, so that
    // thousands of particle effects stopping in one frame cost a search each.
    auto it = std::lower_bound(phaseHooks_.begin(), phaseHooks_.end(), id,
                               [](const PhaseHook& h, int v) { return h.id < v; });
    if (it == phaseHooks_.end() || it->id != id || !it->fn) return;
    it->fn = nullptr;
    hooksRemoved_ = true;
}

void World::SendApplicationPause(bool paused) {
    const size_t n = pauseList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pauseList_[i];
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------------------------------------
// Component life cycle
// ---------------------------------------------------------------------------------------------

void World::Register(Component& c) {
    // The number is unique and rises, so lists filled by push_back are in creation order. Update
    // has no list here because Activate adds components to it by their current state.
    c.order_ = nextOrder_++;
    const uint32_t h = c.type_->Hooks();
    if (h & kHookLateUpdate) lateUpdateList_.push_back(&c);
    if (h & kHookFixedUpdate) fixedUpdateList_.push_back(&c);
    if (h & kHookApplicationPause) pauseList_.push_back(&c);
}

// Runs the waking half of the life cycle: Awake once in a lifetime, OnEnable at each switch-on,
// then the queue for Start. A component that is not enabled still gets its Awake.
void World::Activate(Component& c) {
    ListForUpdate(c);
    if (c.dead_ || c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, which may have disabled the component or already brought it live through
    // a nested call; live_ keeps OnEnable from running twice.
    if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

// live_ pairs each OnEnable with one Disable, so a component that is already off is told nothing.
// Delayed calls are left alone: they still run while the component is off.
void World::Deactivate(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.Disable();
    }
    StopRoutinesOf(c);
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

SceneObject& World::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& o = *objects_.back();
    o.scene_ = activeScene_;
    o.activeInHierarchy_ = true;
    if (parent) o.transform_.SetParent(parent, false);
    return o;
}

SceneObject& World::CreateTemplate(const std::string& name, Transform* parent) {
    templates_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& o = *templates_.back();
    o.template_ = true;
    // scene_ doubles as a state: above 0 a loaded scene, 0 an object that LoadScene leaves alone,
    // -1 a template, -2 destroyed and waiting to be freed.
    o.scene_ = -1;
    if (parent) o.transform_.SetParent(parent, false);
    return o;
}

// First half of instancing: builds the objects and components and records each source with its
// copy in `map`, but leaves the authored fields to FinishInstantiate, which needs the full map.
SceneObject& World::Copy(const SceneObject& source, Transform* parent,
                         std::map<const Object*, Object*>& map) {
    objects_.push_back(std::make_unique<SceneObject>(*this, source.name));
    SceneObject& o = *objects_.back();
    map[&source] = &o;
    o.tag = source.tag;
    o.layer = source.layer;
    o.activeSelf_ = source.activeSelf_;
    o.scene_ = activeScene_;
    o.transform_.localPosition_ = source.transform_.localPosition_;
    o.transform_.localRotation_ = source.transform_.localRotation_;
    o.transform_.localScale_ = source.transform_.localScale_;
    for (const auto& sc : source.components_) {
        if (sc->dead_) continue;
        std::unique_ptr<Component> c = sc->type_->Create();
        // An abstract type, for one, has a factory that returns null. The object is copied without
        // that component, and FinishInstantiate skips it because it is not in the map.
        if (!c) {
            Log::Error("Instantiate: component type " + sc->type_->Name() + " cannot be copied");
            continue;
        }
        c->enabled_ = sc->enabled_;
        map[sc.get()] = c.get();
        o.Attach(std::move(c), *sc->type_);  // inactive until the copy is complete: no hooks yet
    }
    if (parent) o.transform_.SetParent(parent, false);
    for (Transform* child : source.transform_.children())
        Copy(child->gameObject(), &o.transform_, map);
    return o;
}

SceneObject& World::FinishInstantiate(const SceneObject& source, SceneObject& root,
                                      std::map<const Object*, Object*>& map) {
    // References within the tree are redirected, others kept: a field pointing at the source's own
    // child becomes the copy's child, one pointing at an object outside still points there.
    const RefMap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // Fields are copied once every object of the copy exists, so internal references resolve.
    std::vector<const SceneObject*> sources;
    std::vector<const SceneObject*> stack{&source};
    while (!stack.empty()) {
        const SceneObject* s = stack.back();
        stack.pop_back();
        sources.push_back(s);
        const auto& ch = s->transform_.children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (const SceneObject* s : sources) {
        for (const auto& sc : s->components_) {
            auto it = map.find(sc.get());
            if (it == map.end()) continue;
            auto* dc = static_cast<Component*>(it->second);
            for (const auto& f : sc->type_->Fields()) f->Copy(*dc, *sc, remap);
        }
    }
    root.PropagateActive();
    return root;
}

// Parents a copy whose fields are not copied yet without waking it: its components must first see
// their authored values in Awake and OnEnable (FinishInstantiate activates it).
void World::AttachCopy(SceneObject& root, Transform& parent) {
    const bool active = root.activeSelf_;
    root.activeSelf_ = false;
    root.transform_.SetParent(&parent, false);
    root.activeSelf_ = active;
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    std::map<const Object*, Object*> map;
    SceneObject& root = Copy(source, nullptr, map);
    if (parent) {
        AttachCopy(root, *parent);
    } else if (source.transform_.parent() && !source.template_) {
        // The copy of a nested object becomes a root, so it takes the source's world position:
        // under an unrotated, unscaled parent at x 10, a child at local x 2 gives a copy at x 12.
        // Scale stays the local one.
        root.transform_.SetLocalPosition(source.transform_.position());
        root.transform_.SetLocalRotation(source.transform_.rotation());
    }
    return FinishInstantiate(source, root, map);
}

SceneObject& World::Instantiate(const SceneObject& source, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    std::map<const Object*, Object*> map;
    SceneObject& root = Copy(source, nullptr, map);
    if (parent) AttachCopy(root, *parent);
    // Set after parenting, because these are world values, and before the components wake, so that
    // Awake sees the final pose.
    root.transform_.SetPosition(position);
    root.transform_.SetRotation(rotation);
    return FinishInstantiate(source, root, map);
}

void World::Destroy(SceneObject& object) {
    if (object.template_) {
        DestroyImmediate(object);
        return;
    }
    if (object.destroyPending_) return;
    // Finds skip the whole subtree from now on; the objects stay reachable until the frame ends.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_ || component.dead_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::DestroyImmediate(SceneObject& object) {
    if (object.template_) {
        // Inert: no hooks to deliver and nothing waits on it, so the live objects destroyed in
        // this frame still go at its end, as promised.
        DestroyNow(object, false);
        templates_.erase(std::remove_if(templates_.begin(), templates_.end(),
                                        [](const auto& o) { return o->scene_ == -2; }),
                         templates_.end());
        return;
    }
    DestroyNow(object, true);
    // Empties the queues as well, so objects given to Destroy earlier in the frame go now too.
    // `object` itself is freed here: the caller must not touch it afterwards.
    FlushDestroyed();
}

void World::DontDestroyOnLoad(SceneObject& object) {
    // LoadScene looks at root objects only, so the mark has to reach the root; marking a child
    // alone would let it go down with its parent.
    SceneObject* root = &object;
    while (root->transform_.parent()) root = &root->transform_.parent()->gameObject();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = 0;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

// Ends a component's life but not its memory: lists still hold pointers to it, which
// FlushDestroyed takes out before freeing it. A component that never woke gets no OnDestroy.
void World::RemoveComponent(Component& c, bool deliverHooks) {
    if (c.dead_) return;
    if (deliverHooks) {
        if (c.live_) {
            c.live_ = false;
            c.Disable();
        }
        if (c.awoken_) c.OnDestroy();
    }
    c.listening_.clear();
    StopRoutinesOf(c);
    CancelInvokes(c, nullptr);
    c.dead_ = true;
    removalPending_ = true;
}

// Takes an object and everything below it out of the world in two rounds: active components are
// switched off first, then each one is removed, so OnDestroy finds the whole subtree already
// switched off.
void World::DestroyNow(SceneObject& o, bool deliverHooks) {
    // Preorder list of the subtree.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        if (s->scene_ == -2) continue;  // already gone
        subtree.push_back(s);
        const auto& ch = s->transform_.children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (SceneObject* s : subtree) s->destroyPending_ = true;
    if (deliverHooks) {
        for (SceneObject* s : subtree) {
            if (!s->activeInHierarchy_) continue;
            s->activeInHierarchy_ = false;
            for (size_t i = 0; i < s->components_.size(); ++i) Deactivate(*s->components_[i]);
        }
    }
    for (SceneObject* s : subtree) {
        for (size_t i = 0; i < s->components_.size(); ++i)
            RemoveComponent(*s->components_[i], deliverHooks);
        s->activeInHierarchy_ = false;
        s->scene_ = -2;  // marks the object for removal in FlushDestroyed
    }
    removalPending_ = true;
    o.transform_.DetachFromParentList();
}

void World::FlushDestroyed() {
    // Hooks run here may queue more destruction, so this repeats until both queues stay empty.
    // Each round works on Refs and clears the queues first, since a hook may also free something
    // later in the round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        for (SceneObject* o : destroyQueue_) objects.emplace_back(o);
        destroyQueue_.clear();
        std::vector<Ref<Component>> comps;
        for (Component* c : componentDestroyQueue_) comps.emplace_back(c);
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.Get(); c && c->owner_->scene_ != -2) RemoveComponent(*c, true);
        for (auto& r : objects)
            if (SceneObject* o = r.Get(); o && o->scene_ != -2) DestroyNow(*o, true);
    }
    // The sweep: pointers leave the pass lists before the components they point to are freed.
    // Components of a destroyed object are freed along with it.
    if (!removalPending_) return;
    removalPending_ = false;
    auto deadComp = [](Component* c) { return c->dead_; };
    for (auto* list : {&updateList_, &updateJoining_, &updateDuringPass_, &lateUpdateList_,
                       &fixedUpdateList_, &pauseList_, &startQueue_})
        list->erase(std::remove_if(list->begin(), list->end(), deadComp), list->end());
    // Components removed from live objects.
    for (const auto& o : objects_) {
        if (o->scene_ == -2) continue;
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& c) { return c->dead_; }),
                v.end());
    }
    auto deadObj = [](const std::unique_ptr<SceneObject>& o) { return o->scene_ == -2; };
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), deadObj), objects_.end());
    templates_.erase(std::remove_if(templates_.begin(), templates_.end(), deadObj),
                     templates_.end());
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    // Results come in creation order, since objects_ is appended to and erased from without
    // reordering. Objects that are inactive or marked by Destroy do not count.
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

SceneObject* World::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------

void World::LoadScene(const std::string& name, std::function<void(bool)> done) {
    // Children go with their roots, and objects marked 0 by DontDestroyOnLoad stay. Destroy only
    // queues live objects, so the walk over objects_ is undisturbed.
    for (const auto& o : objects_)
        if (o->scene_ > 0 && !o->transform_.parent()) Destroy(*o);
    pendingScene_ = name;
    sceneDone_ = std::move(done);
    sceneBuildNextFrame_ = true;
    // Between frames the coming frame counts as the request frame.
    sceneRequestFrame_ = inFrame_ ? time_.frameCount : time_.frameCount + 1;
}

// ---------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Takes the coroutine over from the Routine; from here each path has to destroy it or keep it
    // in routines_. The first stretch runs at once, inside this call, up to its first wait.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.dead_ || !owner.gameObject().activeInHierarchy()) {
        Log::Error("StartRoutine: " + owner.gameObject().name +
                   " is inactive; the routine was not started");
        h.destroy();
        return {};
    }
    h.promise().scheduler = this;
    owner.mayHaveRoutines_ = true;
    const uint64_t id = nextRoutineId_++;
    routines_.push_back({id, Ref<Component>(owner), h});
    const size_t index = routines_.size() - 1;
    // While set, StopRoutine and StopRoutinesOf only leave a request: destroying a coroutine that
    // is executing is undefined behaviour.
    routines_[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran; find the entry again.
    for (size_t i = index; i < routines_.size(); ++i) {
        if (routines_[i].id != id) continue;
        routines_[i].running = false;
        if (h.done() || routines_[i].stopRequested) {
            h.destroy();
            routines_[i].handle = {};
            return {};
        }
        return {id};
    }
    return {};
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id != handle.id || !r.handle) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            // Blanked before the destroy, because destructors in the frame may come back here and
            // must not find the handle again.
            auto h = r.handle;
            r.handle = {};
            h.destroy();
        }
        return;
    }
}

void World::StopRoutinesOf(Component& owner) {
    // Every component switched off comes here (a level's tiles by the thousand, each with a
    // few components); only the ones that ever started a routine walk the list.
    if (!owner.mayHaveRoutines_) return;
    owner.mayHaveRoutines_ = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& r = routines_[i];
        if (!r.handle || r.owner.Get() != &owner) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            auto h = r.handle;
            r.handle = {};
            h.destroy();  // may run destructors that touch routines_: re-read by index
        }
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& r : routines_)
        if (r.id == handle.id && r.handle && !r.stopRequested) return true;
    return false;
}

void World::RunDueRoutines() {
    ResumeRoutines(false);
}

void World::ResumeRoutines(bool endOfFrame) {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& r) { return !r.handle; }),
                    routines_.end());
    const size_t n = routines_.size();
    const uint64_t frame = time_.frameCount;
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        Routine::Handle h = routines_[i].handle;
        Component* owner = routines_[i].owner.Get();
        if (!owner || owner->dead_) {
            routines_[i].handle = {};
            h.destroy();
            continue;
        }
        const RoutineWait& w = h.promise().wait;
        bool due = false;
        if (endOfFrame) {
            // No frame test here: a routine that began this wait earlier in the frame resumes at
            // the end of that same frame.
            due = w.kind == RoutineWait::Kind::EndOfFrame;
        } else if (frame > w.suspendedFrame) {
            // Reached only in a later frame than the one the wait began in, so even a wait of 0
            // seconds lasts until the next frame.
            switch (w.kind) {
                case RoutineWait::Kind::NextFrame:
                    due = true;
                    break;
                case RoutineWait::Kind::Seconds:
                    // With time at 2.499995 and until at 2.5, the epsilon makes the sum 2.500005
                    // and the wait ends now instead of a frame late.
                    due = time_.time + kTimeEpsilon >= w.until;
                    break;
                case RoutineWait::Kind::RealSeconds:
                    due = time_.unscaledTime + kTimeEpsilon >= w.until;
                    break;
                case RoutineWait::Kind::Until:
                    due = !w.predicate || w.predicate();
                    break;
                default:
                    break;
            }
        }
        if (!due) continue;
        routines_[i].running = true;
        h.resume();
        routines_[i].running = false;
        if (h.done() || routines_[i].stopRequested) {
            routines_[i].handle = {};
            h.destroy();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------------------------

void World::Invoke(Component& owner, std::function<void()> fn, float seconds,
                   const std::string& name) {
    delayed_.push_back(
        {Ref<Component>(owner), time_.time + seconds, time_.frameCount, std::move(fn), name});
}

void World::CancelInvokes(const Component& owner, const std::string* name) {
    // Marks instead of erasing, because RunDueDelayedCalls may be walking the list. A null name
    // cancels all calls of the owner.
    for (auto& d : delayed_)
        if (d.owner.Get() == &owner && (!name || d.name == *name)) d.cancelled = true;
}

bool World::IsInvoking(const Component& owner) const {
    for (const auto& d : delayed_)
        if (!d.cancelled && d.owner.Get() == &owner) return true;
    return false;
}

// Calls run in the order they were made, not by due time. One made during the pass waits at least
// a frame: Invoke with 0 seconds in frame 12 runs in frame 13.
void World::RunDueDelayedCalls() {
    const size_t n = delayed_.size();
    const uint64_t frame = time_.frameCount;
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = delayed_[i];
        if (d.cancelled) continue;
        Component* owner = d.owner.Get();
        if (!owner || owner->dead_) {
            d.cancelled = true;
            continue;
        }
        if (frame <= d.madeInFrame || time_.time + kTimeEpsilon < d.due) continue;
        // Marked before the call, so IsInvoking no longer counts this entry while it runs.
        d.cancelled = true;
        auto fn = std::move(d.fn);  // `d` may move when the call schedules another
        fn();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.cancelled; }),
                   delayed_.end());
}

}  // namespace engine
