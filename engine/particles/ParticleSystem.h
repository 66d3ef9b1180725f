#pragma once
// A particle effect, simulated here (emission, lifetimes, motion) and drawn as billboards by the
// renderer. Play() starts it and the effects on its descendants; a non-looping effect emits for
// `duration` seconds; once it emits no more and its last particle has died it has stopped, and
// its stop action runs: switch its object off, destroy it, or call "OnParticleSystemStopped" on
// the object's components (a method registered by that name, as the tiles' renderer activator
// and the spawners' relay do).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

template <>
struct EnumNames<ParticleSystemStopAction> {
    static std::vector<std::pair<std::string, ParticleSystemStopAction>> Values() {
        return {{"None", ParticleSystemStopAction::None},
                {"Disable", ParticleSystemStopAction::Disable},
                {"Destroy", ParticleSystemStopAction::Destroy},
                {"Callback", ParticleSystemStopAction::Callback}};
    }
};

// How particles are laid over the picture: blended by their alpha (smoke, splashes) or added to
// it (sparks, glows).
enum class ParticleBlend { Alpha, Additive };

template <>
struct EnumNames<ParticleBlend> {
    static std::vector<std::pair<std::string, ParticleBlend>> Values() {
        return {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}};
    }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 1;
    template <class B>
    static void Reflect(B& t) {
        t.Field("time", &ParticleBurst::time);
        t.Field("count", &ParticleBurst::count);
    }
};

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    Color color;
    float size;
    float age;       // seconds
    float lifetime;  // seconds
};

class ParticleSystem : public Component {
public:
    // --- Main settings ---
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever its object is switched on
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;  // along the object's forward, units per second
    float startSize = 1.0f;
    Color startColor = Color::White();
    // --- Spread (cosmetic randomness, drawn from the effect's own generator so that effects
    // never change the game's random sequence) ---
    float shapeAngle = 0.0f;      // degrees around forward a particle may leave at (180: all ways)
    float shapeRadius = 0.0f;     // particles start anywhere within this radius, units
    float speedSpread = 0.0f;     // 0-1: speed is startSpeed x (1 - speedSpread x u), u in 0-1
    float sizeSpread = 0.0f;      // 0-1, the same for startSize
    float lifetimeSpread = 0.0f;  // 0-1, the same for startLifetime
    std::vector<Color> startColors;  // when not empty, each particle takes one of these
    // The effect lives in its canvas's pixels and is drawn with the UI (a popup's or the
    // countdown's burst), not by the cameras; sizes, speeds and radii are then reference pixels.
    bool uiSpace = false;
    float gravityModifier = 0.0f;  // x world gravity (9.81 down)
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    // --- Emission ---
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    // --- Drawing ---
    ParticleBlend blendMode = ParticleBlend::Alpha;
    // Over each particle's life its colour is multiplied from white toward endColor and its size
    // from 1 toward endSize (a factor), linearly in age / lifetime.
    Color endColor = Color::White();
    float endSize = 1.0f;

    // This effect and the ones on its descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emitting, or particles still alive after a stop.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    // A particle's colour and size now, after the blends over its life.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Adds `count` particles at once (also when not playing).
    void Emit(int count);

    // Steps the simulation by `dt` seconds (the animate phase calls it with scaled time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("duration", &ParticleSystem::duration);
        t.Field("loop", &ParticleSystem::loop);
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("startDelay", &ParticleSystem::startDelay);
        t.Field("startLifetime", &ParticleSystem::startLifetime);
        t.Field("startSpeed", &ParticleSystem::startSpeed);
        t.Field("startSize", &ParticleSystem::startSize);
        t.Field("startColor", &ParticleSystem::startColor);
        t.Field("shapeAngle", &ParticleSystem::shapeAngle);
        t.Field("shapeRadius", &ParticleSystem::shapeRadius);
        t.Field("speedSpread", &ParticleSystem::speedSpread);
        t.Field("sizeSpread", &ParticleSystem::sizeSpread);
        t.Field("lifetimeSpread", &ParticleSystem::lifetimeSpread);
        t.Field("startColors", &ParticleSystem::startColors);
        t.Field("uiSpace", &ParticleSystem::uiSpace);
        t.Field("gravityModifier", &ParticleSystem::gravityModifier);
        t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
        t.Field("maxParticles", &ParticleSystem::maxParticles);
        t.Field("stopAction", &ParticleSystem::stopAction);
        t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
        t.Field("rateOverTime", &ParticleSystem::rateOverTime);
        t.Field("bursts", &ParticleSystem::bursts);
        t.Field("blendMode", &ParticleSystem::blendMode);
        t.Field("endColor", &ParticleSystem::endColor);
        t.Field("endSize", &ParticleSystem::endSize);
        t.Method("Play", &ParticleSystem::PlayAll);
        t.Method("Stop", &ParticleSystem::StopAll);
    }

private:
    friend class RenderScene;
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne();
    void Stopped();
    void ReleaseParticles();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0.0f;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
    std::vector<bool> burstDone_;
    int animateHook_ = 0;
    size_t renderListIndex_ = SIZE_MAX;  // place in its RenderScene's list while enabled
    uint32_t spread_ = 0;  // the effect's own random state (xorshift); 0 until first drawn
    float Spread();        // a cosmetic random number in [0, 1)
};

}  // namespace engine
