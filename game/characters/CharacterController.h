#pragma once
// The runner base shared by the player and the opponents: the stack of tiles on its back, the
// ground probe, laying tiles over the water, falling in and reappearing on the last island, the
// leader's crown, and the finish.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class Platform;
class Bridge;
class RaceState;

class CharacterController : public engine::Component {
public:
    // Runners turn toward where they run by this share of the remaining turn per 1/60 s.
    static constexpr float kTurnSharePer60thSecond = 0.1f;
    // The share of the remaining turn made over `dt` seconds, so that a runner turns alike at
    // every frame rate: 1 - (1 - 0.1)^(dt x 60), exactly 0.1 for one 60th of a second.
    static float TurnShare(float dt);
    // Authored per runner template.
    engine::Ref<engine::SceneObject> HexPivot;          // carried tiles are its children
    engine::Ref<engine::SceneObject> Crown;             // shown above the leading runner
    engine::Ref<engine::ParticleSystem> SpawnParticle;  // played when the runner reappears
    // The rig's body part that takes the runner's colour; a rig of several parts names it. When
    // empty, the first renderer below the runner (not the crown, not the carried tiles).
    engine::Ref<engine::MeshRenderer> BodyRenderer;

    engine::Ref<Platform> _lastPlatform;
    engine::Ref<Bridge> _currentBridge;
    uint32_t layerMask = 0;  // "Plane", "Platform", "Bridge", "Hexagon"
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::SceneObject>> _hexStack;  // bottom first
    engine::Ref<engine::Collider> _collider;
    bool onSomeGround = false;
    bool onPlane = false;
    bool onPlatform = false;
    bool onBridge = false;
    bool _finish = false;
    bool _controllable = false;
    bool _falling = false;
    bool _splashed = false;
    engine::Ref<engine::SceneObject> splash;
    // The body renderer whose own material instance carries the runner's "_Color".
    engine::Ref<engine::MeshRenderer> _bodyRenderer;
    engine::Ref<engine::SceneObject> hex;  // the tile laid in the latest physics step, or none

    engine::Material* _material() const;
    int CurrentHexagons() const { return static_cast<int>(_hexStack.size()); }
    bool Finish() const { return _finish; }
    void SetFinish(bool v) { _finish = v; }

    // The player's runner (steered by the joystick), whatever its object is called.
    virtual bool IsPlayer() const { return false; }
    virtual void Init();
    // Back to the state of a runner that has never raced: not finished, not falling (a fall cut
    // short by a level clearing is abandoned, its splash given back), collider on, body free,
    // no tiles. Run when the runner is enabled, at its level set-up and at the level clearing.
    virtual void ResetRaceState();
    // Holds the body where the game puts it (no gravity, no pushes) or lets it go again: a
    // finisher is held on its podium place while it walks there and afterwards.
    void HoldBody(bool hold);
    void SetControllable(bool val) { _controllable = val; }
    virtual void AddHexagons(int n);
    void RemoveTopHexagon();
    void CleanHexagons();

    // Seconds a fallen runner spends in the water before it reappears on its last island.
    static constexpr double kFallSeconds = 0.8;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The ground rules: what is under the runner, laying a tile or falling in, and the way back
    // after a fall. They run in the physics step, where the runner moves, so that a runner meets
    // the same ground at every frame rate; derived runners call this before they move.
    void FixedUpdate() override;
    // Only what is shown: the crown, the splash and the animator's flags.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("HexPivot", &CharacterController::HexPivot)
            .Field("Crown", &CharacterController::Crown)
            .Field("SpawnParticle", &CharacterController::SpawnParticle)
            .Field("BodyRenderer", &CharacterController::BodyRenderer)
            .Method("Init", &CharacterController::Init)
            .Method("SetControllable", &CharacterController::SetControllable)
            .Method("AddHexagons", &CharacterController::AddHexagons)
            .Method("RemoveTopHexagon", &CharacterController::RemoveTopHexagon)
            .Method("CleanHexagons", &CharacterController::CleanHexagons);
    }

protected:
    // A tile has just been laid from the stack: the runner dresses it in its own colours.
    virtual void OnTileLaid(engine::SceneObject& tile) { (void)tile; }
    // Takes a spawner's whole pile when `other` is a spawner volume (player and opponents alike).
    void CollectFrom(engine::Collider& other);
    // Colours every carried tile.
    void ColorStack(const engine::Color& c);
    // Colours a freshly laid tile and both of its particle effects.
    static void ColorLaidTile(engine::SceneObject& tile, const engine::Color& c);
    // Normalised blend of two rotations by the shorter way, factor t.
    static glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

private:
    void Probe();
    // What one collider under the runner tells the probe, nearest first within a layer.
    void ProbeHit(engine::SceneObject& hit);
    // One physics step of the ground rules while the race is on.
    void GroundStep(RaceState& race);
    // Back up on the last island (or where the fall began) once the fall's time is up.
    void Reappear();
    // Walks to the podium step of `podiumPlace` (1-3) of the finish platform.
    void PlayFinish(engine::Collider& finishVolume, int podiumPlace);

    // The colliders under the runner during one probe (emptied after it): kept for its capacity.
    std::vector<engine::Collider*> _probeScratch;
    glm::vec3 _fallStart{0.0f};
    double _fallEnds = 0.0;  // physics clock (World time().fixedTime) at which the fall is over
};
