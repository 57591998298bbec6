// ParticleBurst: a small burst of sprites on the canvas: Play() throws `count` particles out of
// the rectangle's centre with random speed and direction; they fall with gravity, turn, shrink
// or grow, fade out and die after their lifetime. A looping burst throws a new batch every
// `interval` seconds until stopped.
//
// Randomness comes from the burst's own generator (seeded from `seed`, or from a counter when
// seed is 0), so playing effects never changes the game's shared random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class ParticleBurst : public Graphic {
  public:
    ParticleBurst();

    SpriteHandle sprite;  // null: small solid squares
    int count = 24;
    float lifetime = 1.2f;                 // seconds
    float speedMin = 300, speedMax = 900;  // canvas units per second
    float direction = 90, spread = 360;    // degrees; 90 is up, spread is the full cone
    float gravity = -1500;                 // canvas units per second squared (y up)
    float startSize = 40, endSize = 10;    // canvas units
    float spinMin = -360, spinMax = 360;   // degrees per second
    bool fade = true;                      // alpha falls to 0 over the lifetime
    bool loop = false;                     // a new batch every `interval` seconds
    float interval = 0.5f;                 // seconds
    bool playOnEnable = false;             // plays each time the object is switched on
    bool deactivateWhenDone = false;       // switches its object off once the last dies
    bool unscaledTime = true;              // runs on the real clock (popups over a pause)
    uint64_t seed = 0;                     // 0: a different sequence per burst

    // Throws a batch now (and starts the loop).
    void Play();
    // Stops throwing; with clear, the living particles vanish at once too.
    void Stop(bool clear = false);
    // Whether particles are alive or more will come.
    bool IsPlaying() const { return emitting || !particles.empty(); }
    int AliveCount() const { return int(particles.size()); }

    struct Particle {
        Vec2 position, velocity;  // the graphic's space, canvas units
        float age = 0, rotation = 0, spin = 0;
    };
    const std::vector<Particle>& Particles() const { return particles; }

    void Fill(DrawContext& ctx) override;
    bool DrawsOutsideRect() const override { return true; }
    const char* InspectName() const override { return "ParticleBurst"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Emit();
    float NextRandom();  // 0..1

    std::vector<Particle> particles;
    bool emitting = false;
    float untilNext = 0;
    uint64_t state = 0;
};

}  // namespace engine::ui
