/*
 * Runs a pool of particles: emit appends until capacity and then overwrites slots in a ring, while
 * update moves and ages them by the frame's time and drops the expired.
 */
#include "engine/particles.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

void Particles::emit(const Particle& particle) {
    if (capacity == 0) return;
    if (particles_.size() < capacity) {
        particles_.push_back(particle);
        return;
    }
    particles_[oldest_] = particle;
    oldest_ = (oldest_ + 1) % particles_.size();
}

void Particles::clear() {
    particles_.clear();
    oldest_ = 0;
}

double Particles::spread() {
    // xorshift32: cheap, and a sequence of this pool's alone.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits over 2^24: at most 16777215 / 16777216, so never 1.
    return double(seed_ >> 8) / double(1u << 24);
}

void Particles::update() {
    const double dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // The floor at 0 halts a particle instead of reversing it: drag 30 over 0.1 s would give
        // -2.
        p.velocity *= std::max(0.0, 1.0 - p.drag * dt);
        p.position += p.velocity * dt;
    }
    const auto dead =
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; });
    if (dead != particles_.end()) {
        particles_.erase(dead, particles_.end());
        oldest_ = 0;
    }
}

}  // namespace engine
