// Particles: short-lived specks of smoke, spray, sparks and flame, and marks that lie on the
// ground, kept in world space by a behaviour on any object and drawn by the window as soft
// sprites (or flat strips for marks) that fade as they age. Headless runs keep them and draw
// nothing; they take no part in physics and draw no numbers from the game's random generator,
// so they never change what the game does.
//
//     auto* smoke = object->addComponent<engine::Particles>();
//     smoke->emit({.position = p, .velocity = {0, 1, 0}, .life = 1.5, .size = {0.4, 2.0},
//                  .color = grey, .fade = transparentGrey});
//
// The pool holds at most `capacity` particles; past it the oldest gives way to the newest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/math.h"

namespace engine {

struct Particle {
    Vec3 position{0.0};      // metres, world
    Vec3 velocity{0.0};      // metres per second
    double life = 1.0;       // seconds it lasts
    Vec2 size{0.5, 0.5};     // metres across when born and when it dies
    Color color{};           // when born
    Color fade{1, 1, 1, 0};  // when it dies (linear in between)
    double gravity = 0.0;    // metres per second squared pulling it down
    double drag = 0.0;       // share of its speed lost per second
    // A mark lying on the ground: a strip `size` wide along `along`, facing `normal`.
    // Zero `normal`: a sprite that faces the camera.
    Vec3 normal{0.0};
    Vec3 along{0.0, 0.0, 1.0};
    double length = 0.0;  // metres, of a mark
    double age = 0.0;     // seconds since born
};

class Particles : public Behaviour {
public:
    std::size_t capacity = 512;
    bool additive = false;  // glowing (sparks, flame): adds light instead of covering

    void emit(const Particle& particle);
    // Every particle gone at once.
    void clear();
    const std::vector<Particle>& alive() const { return particles_; }
    // A number in [0, 1) from this pool's own sequence, for spreading emitted particles.
    double spread();

    void update() override;

private:
    std::vector<Particle> particles_;
    std::size_t oldest_ = 0;  // where the next particle goes once the pool is full
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
