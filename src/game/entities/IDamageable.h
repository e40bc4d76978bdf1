#pragma once
// Something that takes damage and can report how healthy it is.

namespace skyrend::game {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual bool CanTakeDamage() const = 0;
    virtual bool IsAlive() const = 0;
    virtual float HealthPercent() const = 0;
};

}  // namespace skyrend::game
