/*
 * Runs a particle effect on the CPU, from emission to the action taken when it ends. While
 * enabled, a hook in the Animate phase calls Simulate, which ages and moves the particles, then
 * emits new ones from bursts and a steady rate. Two flags carry the state: playing_ means the
 * effect still needs simulating, emitting_ that it may still create particles. An effect that has
 * ceased emitting plays on until its last particle dies, and only then does Stopped run the stop
 * action.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    // Stopping one system can run its stop action, which may destroy objects or call other code.
    // The list therefore holds Refs, and each is looked up again just before use.
    std::vector<Ref<ParticleSystem>> all;
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
    for (auto& r : all)
        if (ParticleSystem* p = r.Get()) p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    // Only the particles go; the flags stay, so an effect still emitting carries on. One that had
    // ceased emitting ends at its next Simulate.
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->particles_.clear();
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;  // an effect on a switched-off object cannot play
    // An effect that has ceased emitting but still has live particles passes this check: its cycle
    // starts over and the old particles stay.
    if (playing_ && emitting_) return;  // already running: Play does not restart it
    playing_ = true;
    emitting_ = true;
    delayLeft_ = std::max(startDelay, 0.0f);
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    // Without the clear, playing_ stays true so that Simulate can age the remaining particles and
    // call Stopped after the last one.
    if (!playing_) return;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles_.clear();
        Stopped();
    }
}

namespace {
// How far through its life a particle is, 0-1.
float LifeFraction(const Particle& p) {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    return p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

Color ParticleSystem::ColorOf(const Particle& p) const {
    // The end colour is a factor on the particle's own colour, not a replacement for it.
    return p.color * Lerp(Color::White(), endColor, LifeFraction(p));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // The end size is a factor too: size 2 with endSize 0.5 is 1.5 at half life and 1 at the end.
    return p.size * (1.0f + (endSize - 1.0f) * LifeFraction(p));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Gives a pseudo-random number from 0 up to but not including 1. The zero state means not yet
// seeded, and the shifts could never leave it, so seeding sets the lowest bit. Seeds are handed
// out in the order in which systems first ask, so changing that order changes how they look.
float ParticleSystem::Spread() {
    if (spread_ == 0) {
        // Each effect starts from its own state, the same in every run.
        static uint32_t next = 0x9E3779B9u;
        next = next * 1664525u + 1013904223u;
        spread_ = next | 1u;
    }
    spread_ ^= spread_ << 13;
    spread_ ^= spread_ >> 17;
    spread_ ^= spread_ << 5;
    // The top 24 bits are kept because a float holds them exactly; more bits could round up to 1.
    return static_cast<float>(spread_ >> 8) / 16777216.0f;
}

void ParticleSystem::EmitOne() {
    // At the limit a new particle is dropped rather than replacing an old one, and a negative
    // limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    const Transform& t = transform();
    glm::vec3 dir = t.forward();
    glm::vec3 at = t.position();
    const bool spread = shapeAngle > 0.0f || shapeRadius > 0.0f || speedSpread > 0.0f ||
                        sizeSpread > 0.0f || lifetimeSpread > 0.0f || !startColors.empty();
    if (!spread) {
        particles_.push_back(
            {at, dir * startSpeed, startColor, startSize, 0.0f, std::max(startLifetime, 0.0f)});
        return;
    }
    if (shapeAngle > 0.0f) {
        // A direction inside the cone, even over its solid angle.
        constexpr float kPi = 3.14159265358979f;
        const float cosMax = std::cos(std::min(shapeAngle, 180.0f) * kPi / 180.0f);
        // Picking the cosine evenly, not the angle, keeps directions from crowding at the axis.
        // With a shapeAngle of 60, cosMax is 0.5, and a draw of 0.5 gives c = 0.75.
        const float c = 1.0f - Spread() * (1.0f - cosMax);
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float a = 2.0f * kPi * Spread();
        dir = t.right() * (s * std::cos(a)) + t.up() * (s * std::sin(a)) + t.forward() * c;
    }
    if (shapeRadius > 0.0f) {
        glm::vec3 off(Spread() * 2 - 1, Spread() * 2 - 1, Spread() * 2 - 1);
        // Points of the cube outside the unit ball are pulled onto its surface, so no particle
        // starts farther than shapeRadius away.
        if (glm::length(off) > 1.0f) off = glm::normalize(off);
        at += off * shapeRadius;
    }
    // Spread only lowers a value: 10 with an amount of 0.3 lands above 7 and at most at 10.
    auto spreadOf = [this](float v, float amount) {
        return v * (1.0f - std::clamp(amount, 0.0f, 1.0f) * Spread());
    };
    const Color color =
        startColors.empty()
            ? startColor
            : startColors[std::min(static_cast<size_t>(Spread() * startColors.size()),
                                   startColors.size() - 1)];
    particles_.push_back({at, dir * spreadOf(startSpeed, speedSpread), color,
                          spreadOf(startSize, sizeSpread), 0.0f,
                          std::max(spreadOf(startLifetime, lifetimeSpread), 0.0f)});
}

void ParticleSystem::Stopped() {
    // The state is reset before the action runs, so a callback that calls Play starts a fresh run
    // that nothing here undoes afterwards.
    playing_ = false;
    emitting_ = false;
    ReleaseParticles();
    switch (stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            world().Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback: {
            // A receiver may destroy another one, so they are gathered first as Refs and checked
            // again before each call.
            std::vector<Ref<Component>> receivers;
            for (Component* c : GetComponents<Component>())
                if (c->Type().FindMethod("OnParticleSystemStopped")) receivers.emplace_back(c);
            for (auto& r : receivers)
                if (Component* c = r.Get()) c->CallMethod("OnParticleSystemStopped");
            break;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    dt *= std::max(simulationSpeed, 0.0f);
    // Age and move what is alive.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // This comes before emission, so particles made in this step begin at age 0 and are not moved
    // until the next one. Velocity changes before position: with gravityModifier 1 and a step of
    // 0.1, a resting particle falls 0.0981.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        float left = dt;
        if (delayLeft_ > 0.0f) {
            // The delay uses up only its share of the step: 0.3 left of a 0.5 step leaves 0.2 for
            // emitting.
            const float d = std::min(delayLeft_, left);
            delayLeft_ -= d;
            left -= d;
        }
        // The lower bound keeps a zero duration from making cycles of no length, which would never
        // use up the step.
        const float cycle = std::max(duration, 1e-3f);
        if (burstDone_.size() != bursts.size()) burstDone_.resize(bursts.size(), false);
        // Walk the cycle boundaries inside this step so that bursts and rates split correctly.
        for (int guard = 0; left > 0.0f && emitting_ && guard < 64; ++guard) {
            // A piece ends at the cycle's end at the latest. With a duration of 1, a cycle time of
            // 0.9 and 0.3 left, the pieces are 0.1 and, when looping, 0.2. After 64 pieces the
            // rest of the step is dropped.
            const float step = std::min(left, cycle - cycleTime_);
            const float start = cycleTime_;
            cycleTime_ += step;
            left -= step;
            if (emissionEnabled) {
                for (size_t i = 0; i < bursts.size(); ++i)
                    if (!burstDone_[i] && bursts[i].time >= start && bursts[i].time <= cycleTime_) {
                        // Both ends of the time test are inclusive, so that bursts at 0 and at the
                        // very end fire. A burst on the border of two pieces matches both, and
                        // this mark keeps it to once per cycle.
                        burstDone_[i] = true;
                        Emit(bursts[i].count);
                    }
                // The fraction is carried over: a rate of 10 over pieces of 0.25 gives 2.5, so 2
                // are emitted, then 3.
                emitCarry_ += std::max(rateOverTime, 0.0f) * step;
                const int n = static_cast<int>(std::floor(emitCarry_));
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (cycleTime_ >= cycle) {
                if (loop) {
                    cycleTime_ = 0.0f;
                    burstDone_.assign(bursts.size(), false);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // This has to stay last, since the stop action may disable or destroy the object.
    if (!emitting_ && particles_.empty()) Stopped();
}

void ParticleSystem::OnEnable() {
    // The hook captures this object, so OnDisable must remove it before the object goes away.
    animateHook_ = world().AddPhaseHook(FramePhase::Animate, [this](float dt) { Simulate(dt); });
    RenderScene::Get(world()).Add(*this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    world().RemovePhaseHook(animateHook_);
    animateHook_ = 0;
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
    // A switched-off effect starts from nothing when it plays again.
    ReleaseParticles();
    // The flags are cleared directly, not through Stopped, so switching the effect off does not
    // itself run the stop action.
    playing_ = emitting_ = false;
}

void ParticleSystem::ReleaseParticles() {
    // An effect that is over keeps no storage: the pools' thousand tiles each carry effects that
    // play for a second now and then, and each kept its largest burst's worth for the whole run.
    std::vector<Particle>().swap(particles_);
}

}  // namespace engine
