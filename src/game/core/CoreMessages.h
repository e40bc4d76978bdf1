#pragma once
// The bodies of the game messages the simulation core writes (field order is wire order), and the one way
// server code sends a game message through its room. Each writer puts the body only; the message type is
// framed by the room.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "game/core/IMatchRoom.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/core/Vector2D.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

enum class AwardMessageType : std::uint8_t { Action = 0, Medal = 1 };

struct CoreMessages {
    static constexpr float KillOffsetResolution = 0.01f;
    static constexpr std::size_t MaxChallengeEntries = 255;

    struct ProjectileKill {
        std::uint32_t ProjectileNetworkID = 0;
        // The projectile's position minus the victim pawn's; (0, 0) when the victim has no pawn.
        Vector2D Offset;
    };
    struct Killer {
        std::uint16_t PlayerID = 0;
        std::uint16_t KillStreak = 0;
    };
    struct ChallengeProgressEntry {
        std::int32_t ChallengeID = 0;
        std::int32_t Progress = 0;
    };

    // Frames a message of `type`, lets `write` put its body and sends it to `target`, or to every client of
    // the room when the target is none. Nothing happens without a room (a core that is not the server's).
    template <class Write>
    static void Send(IMatchRoom* room, const vireo::IServerClient* target, SkyrendNetworkMessages type,
                     vireo::QoSChannel channel, Write&& write) {
        if (room == nullptr) return;
        vireo::Pooled<vireo::DataWriter> writer = room->BeginMessage(MessageId(type));
        std::forward<Write>(write)(static_cast<vireo::IDataWriter&>(*writer));
        if (target != nullptr) {
            room->EndMessage(*target, std::move(writer), channel);
        } else {
            room->EndMessage(std::move(writer), channel);
        }
    }

    // 17, action form. `affectedPlayerID` is -1 when there is none.
    static void WriteGetAwardAction(vireo::IDataWriter& writer, std::uint8_t awardAction, std::int16_t points,
                                    std::int16_t affectedPlayerID);
    // 17, medal form.
    static void WriteGetAwardMedal(vireo::IDataWriter& writer, std::uint8_t medal, std::int16_t points);
    // 20. `weaponID` is 0 without a weapon record.
    static void WritePlayerKill(vireo::IDataWriter& writer, std::uint16_t victimPlayerID,
                                std::int32_t weaponID, const std::optional<ProjectileKill>& projectile,
                                const std::optional<Killer>& killer);
    // 25.
    static void WriteAirstrikeBegin(vireo::IDataWriter& writer, std::uint16_t instigatorPlayerID);
    // 31 has an empty body.
    static void WriteBountyCompleted(vireo::IDataWriter&) {}
    // 32: one bit, 1 when the bounty expired, 0 when the target left the match.
    static void WriteBountyLost(vireo::IDataWriter& writer, bool expired);
    // 43.
    static void WriteLoadoutUsed(vireo::IDataWriter& writer, std::uint16_t playerID,
                                 std::uint8_t loadoutIndex);
    // 44: target scale and the tween-in, tween-out and hold durations in seconds.
    static void WriteTimeScaleChanged(vireo::IDataWriter& writer, float target, float inDuration,
                                      float outDuration, float holdDuration);
    // 52. More than 255 entries cannot be encoded: ArgumentOutOfRangeError "entries".
    static void WriteChallengeProgress(vireo::IDataWriter& writer,
                                       std::span<const ChallengeProgressEntry> entries);
};

}  // namespace skyrend::game
