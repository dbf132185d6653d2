/*
 * Emit adds particles at the node's origin with random direction, speed, spin and colour; Update
 * moves and ages them, and Draw derives size and fade from age alone. An emitter with no particles
 * asks for no redraws.
 */
#include "engine/ui/particles.h"

#include <cmath>
#include <numbers>

#include "engine/platform/random.h"

namespace engine {

void ParticleBurst::Emit(int count) {
    Random& rnd = Random::Main();
    for (int i = 0; i < count; ++i) {
        float ang = rnd.Float(0, 2 * std::numbers::pi_v<float>);
        float speed = rnd.Float(speedMin, speedMax);
        Particle p;
        p.vel = {std::cos(ang) * speed, std::sin(ang) * speed};
        p.spin = rnd.Float(-360, 360);
        // The upper bound is exclusive, so each index is valid; an empty list gives white.
        p.color = colors.empty() ? Color::White() : colors[rnd.IntExclusive(0, static_cast<int>(colors.size()))];
        _particles.push_back(p);
    }
    Node::VisualsChanged() = true;
}

void ParticleBurst::Update(float dt) {
    if (_particles.empty()) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Removing at lifetime keeps the age share in Draw below 1 after an update.
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= lifetime; });
    Node::VisualsChanged() = true;
}

void ParticleBurst::Draw(Canvas& canvas, const Affine& world, float alpha) {
    TexturePtr tex = sprite.empty() ? nullptr : canvas.LoadTexture(sprite);
    for (const auto& p : _particles) {
        float t = p.age / lifetime;
        // Half the side: with the default sizes, t 0.5 gives 5.5, a square 11 wide.
        float s = (sizeStart + (sizeEnd - sizeStart) * t) / 2;
        Color c = p.color * _color;
        c.a *= alpha * (1 - t * t);
        Affine m = world * Affine::Trs(p.pos, p.angle, {1, 1});
        Vector2 corners[4] = {m.Apply({-s, -s}), m.Apply({s, -s}), m.Apply({s, s}), m.Apply({-s, s})};
        canvas.DrawQuad(tex.get(), corners, c);
    }
}

}  // namespace engine
