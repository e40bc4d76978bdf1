#pragma once
// Message 21, player damage (server to every client, unreliable): the report of one hit, written by what was
// hit. Three forms share the head (damage, whether a pawn was hit, for the others whether a survival base
// was, a player id):
// - pawn: the pawn owner's id; instigator, weapon and projectile blocks; the push the server applied and the
//   input frame it applied it at (the owning client replays it);
// - robot: the robot owner's id and the robot's network id; instigator and projectile blocks, no weapon;
// - survival base: id 0 and the base's network id; instigator, weapon and projectile blocks.
// The message tells its own form: a reader needs no knowledge of the hit entity, which it may not hold.

#include <cstdint>
#include <optional>

#include "game/core/DamageMessage.h"
#include "game/core/Vector2D.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

enum class PlayerDamageForm : std::uint8_t { Pawn, Robot, SurvivalBase };

struct PlayerDamageMessage {
    static constexpr float OffsetPrecision = 0.1f;
    static constexpr float PushPrecision = 0.01f;

    struct ProjectileHit {
        std::uint32_t NetworkID = 0;
        // The projectile's position minus the hit thing's.
        Vector2D Offset;
    };

    PlayerDamageForm Form = PlayerDamageForm::Pawn;
    std::uint16_t Damage = 0;
    std::uint16_t PlayerID = 0;
    // The hit entity's network id; entity forms only.
    std::uint32_t EntityID = 0;
    std::optional<std::uint16_t> InstigatorID;
    // Never in the robot form.
    std::optional<std::uint16_t> WeaponID;
    std::optional<ProjectileHit> Projectile;
    // Pawn form only.
    Vector2D Push;
    std::uint16_t InputSequence = 0;

    // The head and the instigator and weapon blocks of the report of `damage` in `form`; the writer adds the
    // ids, the projectile block and, for a pawn, the push and input frame.
    static PlayerDamageMessage Of(PlayerDamageForm form, const DamageMessage& damage);

    void Write(vireo::IDataWriter& writer) const;
    static PlayerDamageMessage Read(vireo::DataReader& reader);
    // The pawn form, or none for an entity form, of which only the damage and the pawn flag are read.
    static std::optional<PlayerDamageMessage> ReadPawnForm(vireo::DataReader& reader);
};

}  // namespace skyrend::game
