#pragma once
// Owns every scene object and runs the frame. One world drives the game; tests make their own and
// step it by hand with Step(dt).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

class Tweens;

// Moments of the frame that engine subsystems (physics, animators, renderer, input) plug into.
enum class FramePhase { PlatformEvents, PhysicsStep, Animate, Render };

class World final : public RoutineScheduler {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (the most recently made one that is still alive).
    static World* Current();

    // --- The frame ---------------------------------------------------------------------------
    // Runs one frame with a frame time of `dt` seconds of real time.
    void Step(float dt);
    // Runs `frames` frames of `dt` each.
    void StepFrames(int frames, float dt);
    // Steps until `seconds` of game time have passed.
    void StepSeconds(float seconds, float dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Adds a subsystem callback at a moment of the frame; returns an id for RemovePhaseHook.
    int AddPhaseHook(FramePhase phase, std::function<void(float)> fn);
    void RemovePhaseHook(int id);
    // Sends OnApplicationPause(paused) to every live component that has it (app to background).
    void SendApplicationPause(bool paused);
    // The frame-rate target and vertical sync requested by the game (honoured by the window).
    int targetFrameRate = -1;
    int vSyncCount = 1;

    // --- Objects -----------------------------------------------------------------------------
    SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // An inert object: never updated, never found; a source for Instantiate (templates, pool).
    SceneObject& CreateTemplate(const std::string& name, Transform* parent = nullptr);
    // Copies `source` with its whole hierarchy. With a parent and no position the copy keeps its
    // local placement under the parent; with a position and rotation they are world values.
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& source, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);
    // Takes effect at the end of the frame (children too): OnDisable, then OnDestroy.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Immediately, for templates and for tear-down outside the frame.
    void DestroyImmediate(SceneObject& object);
    // Moves the object's root to the group that survives scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    // --- Finds (live objects of the loaded scenes and the persistent group) --------------------
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (const auto& c : o->components_)
                if (auto* t = ComponentAs<T>(c.get()); t && !c->dead_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (const auto& c : o->components_)
                if (auto* t = ComponentAs<T>(c.get()); t && !c->dead_) return t;
        }
        return nullptr;
    }
    std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    SceneObject* Find(const std::string& name) const;  // an active object by name
    size_t ObjectCount() const { return objects_.size(); }

    // --- Scenes --------------------------------------------------------------------------------
    // Builds the objects of a named scene (the content loader registers this).
    using SceneBuilder = std::function<bool(World&, const std::string& name)>;
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    // Replaces every loaded scene (persistent objects survive). The old objects go at the end of
    // this frame, the new scene is built at the start of the next one and `done` runs then.
    void LoadScene(const std::string& name, std::function<void(bool ok)> done = {});
    // Objects made from now on (at the root) belong to this scene group.
    int activeScene() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }

    // --- Routines and delayed calls ----------------------------------------------------------
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    void Invoke(Component& owner, std::function<void()> fn, float seconds, const std::string& name);
    void CancelInvokes(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner) const;

    Tweens& tweens() { return *tweens_; }

    // RoutineScheduler
    double GameTime() const override { return time_.time; }
    double RealTime() const override { return time_.unscaledTime; }
    uint64_t FrameCount() const override { return time_.frameCount; }

private:
    friend class SceneObject;
    friend class Component;

    // The steps of one frame, in order.
    void PlatformEvents(float dt);
    void FixedSteps();
    void StartComponents();
    void UpdateComponents();
    void RunDueRoutines();
    void RunDueDelayedCalls();
    void UpdateTweens();
    void Animate();
    void LateUpdateComponents();
    void Render();
    void EndOfFrame();

    void RunPhase(FramePhase phase, float dt);
    void DropRemovedHooks();
    void Register(Component& c);
    // Puts a component that may now be updated (live, not resting) on the way into the Update
    // list; the list drops the others as it walks.
    void ListForUpdate(Component& c);
    static bool WantsUpdate(const Component& c);
    void MergeUpdateList();
    void RunUpdate(Component& c);
    void Activate(Component& c);    // Awake if needed, then OnEnable when enabled
    void Deactivate(Component& c);  // OnDisable when live; stops routines
    void QueueStart(Component& c);
    void FlushDestroyed();
    void DestroyNow(SceneObject& o, bool deliverHooks);
    void RemoveComponent(Component& c, bool deliverHooks);
    void ResumeRoutines(bool endOfFrame);
    SceneObject& Copy(const SceneObject& source, Transform* parent,
                      std::map<const Object*, Object*>& map);
    void AttachCopy(SceneObject& root, Transform& parent);
    SceneObject& FinishInstantiate(const SceneObject& source, SceneObject& root,
                                   std::map<const Object*, Object*>& map);

    Time time_;
    double accumulator_ = 0.0;
    uint64_t nextOrder_ = 1;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    // Components that may run Update: listed when they become live or are woken, in creation
    // order; those switched off or resting leave it at the next pass. Components listed
    // between passes wait in updateJoining_; those listed during the pass that come after the
    // one updating now run in that pass from updateDuringPass_ (creation order).
    std::vector<Component*> updateList_, updateJoining_, updateDuringPass_;
    bool updatePassRunning_ = false;
    uint64_t updatePassOrder_ = 0;  // creation order of the component updating now
    std::vector<Component*> lateUpdateList_, fixedUpdateList_, pauseList_;
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool removalPending_ = false;  // objects or components marked dead, not yet freed

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
    };
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;

    struct DelayedCall {
        Ref<Component> owner;
        double due;
        uint64_t madeInFrame;
        std::function<void()> fn;
        std::string name;
        bool cancelled = false;
    };
    std::vector<DelayedCall> delayed_;

    struct PhaseHook {
        int id;
        FramePhase phase;
        std::function<void(float)> fn;
    };
    std::vector<PhaseHook> phaseHooks_;
    int nextHookId_ = 1;
    int runningPhases_ = 0;      // > 0 while RunPhase walks the hooks
    bool hooksRemoved_ = false;  // some entries of phaseHooks_ are blanked

    SceneBuilder sceneBuilder_;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    bool sceneBuildNextFrame_ = false;
    uint64_t sceneRequestFrame_ = 0;
    bool inFrame_ = false;
    std::function<void(bool)> sceneDone_;
    int activeScene_ = 1;
    int nextScene_ = 2;
    std::string activeSceneName_;

    std::unique_ptr<Tweens> tweens_;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
