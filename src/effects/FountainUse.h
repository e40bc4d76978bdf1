#pragma once
// One use of a pooled fountain, kept by whoever started it: empty once the fountain has gone back to its
// pool, even after the pool has handed the same object out again, so that stopping it never stops a
// fountain someone else started since. Main thread only.

#include <cstdint>

#include "engine/ObjectRef.h"

namespace skyrend::presentation {

class ParticleAttractor;

class FountainUse {
public:
    FountainUse() = default;
    // The fountain's present use; none for nullptr.
    explicit FountainUse(ParticleAttractor* fountain);

    // The fountain while this use lasts; nullptr after it.
    ParticleAttractor* Get() const;
    // Stops the fountain if this use still lasts; forgets it either way.
    void Stop();

private:
    engine::ObjectRef<ParticleAttractor> _fountain;
    std::uint32_t _use = 0;
};

}  // namespace skyrend::presentation
