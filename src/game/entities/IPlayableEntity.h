#pragma once
// An input-driven entity with client prediction (the pawn). The player that controls it feeds it input;
// the core keeps a registry of them.

namespace vireo {
class DataReader;
class GameEntity;
}  // namespace vireo

namespace skyrend::game {

class PlayerEntity;
struct PlayerInputState;

class IPlayableEntity {
public:
    virtual ~IPlayableEntity() = default;

    // The entity this is (the per-tick way to its kinds).
    virtual vireo::GameEntity& PlayableGameEntity() = 0;
    virtual void OnControlBegin(PlayerEntity& player) = 0;
    virtual void OnControlEnd(PlayerEntity& player) = 0;
    // Client: samples one input of the local player.
    virtual void ProcessInput(const PlayerInputState& input, float dt) = 0;
    // Server: the rest of a player-input message (the player id already read).
    virtual void ServerHandleInput(vireo::DataReader& reader) = 0;
    virtual bool DisableInputs() const = 0;
    virtual void SetDisableInputs(bool disable) = 0;
    // Server: while set, the entity ignores rewinds (and their restores) and stays in the present.
    virtual bool DisableRewinding() const = 0;
    virtual void SetDisableRewinding(bool disable) = 0;
    virtual bool CanCollectPickups() const = 0;
    virtual void SetCanCollectPickups(bool canCollect) = 0;
};

}  // namespace skyrend::game
