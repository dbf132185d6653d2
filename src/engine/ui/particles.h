#pragma once
// A small burst emitter: Emit(n) throws n particles out of the node's centre; they fly
// with gravity, spin, shrink and fade, and are drawn as small (optionally textured)
// squares.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class ParticleBurst : public Graphic {
public:
    ParticleBurst() { raycastTarget = false; }
    float speedMin = 250, speedMax = 650;
    float lifetime = 0.7f;
    float sizeStart = 18, sizeEnd = 4;
    float gravity = -900;
    std::vector<Color> colors{Color::Rgb255(249, 203, 3), Color::Rgb255(255, 236, 140), Color::White()};
    std::string sprite;  // empty: flat squares

    void Emit(int count);
    int AliveCount() const { return static_cast<int>(_particles.size()); }

    void Draw(Canvas& canvas, const Affine& world, float alpha) override;

protected:
    void Update(float dt) override;
    // A burst does not wait for its node to show again: hidden, its particles are gone
    // (they would otherwise pile up, frozen, with every burst of a panel hidden early).
    void OnDisable() override { _particles.clear(); }

private:
    struct Particle {
        Vector2 pos, vel;
        float age = 0, spin = 0, angle = 0;
        Color color;
    };
    std::vector<Particle> _particles;
};

}  // namespace engine
