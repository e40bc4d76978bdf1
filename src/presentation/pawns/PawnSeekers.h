#pragma once
// The local pilot's seekers: XP coins (a kill) and bounty tokens (a bounty kill) taken from their pools,
// flown from the victim to the pilot's last known position, their arrival played there, faded and given
// back. Owned by the view, which hands it its lifecycle (pull, the local pilot's set-up, dispose) and, at
// construction, its state (where it was last seen) and the collaborators it uses: the view's behaviour
// (the flights run as its routines), clock and sounds, the status effects and weapons that play an
// arrival. Only the local pilot's view has the list of flights, made by its set-up. Either pool, the clock
// and every sound may be absent.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "effects/PlayerSeeker.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "game/core/Vector2D.h"
#include "presentation/pawns/PawnViewState.h"

namespace skyrend::app {
class AudioEvent;
class ISoundPlayer;
}  // namespace skyrend::app
namespace zarvo {
class IContainer;
class ZarvoBehaviour;
}  // namespace zarvo

namespace skyrend::presentation {

class IPresentationClock;
class PawnStatusEffects;
class PawnWeaponViews;

class PawnSeekers {
public:
    static constexpr std::size_t Capacity = 5;
    static constexpr float FadeTime = 1.0f;

    // `host` is the view's behaviour, whose routines fly the seekers; `clock` and `sounds` are the view's
    // fields, read when used (either may be absent).
    PawnSeekers(zarvo::ZarvoBehaviour& host, const PawnViewState& state,
                const std::shared_ptr<IPresentationClock>& clock,
                const std::shared_ptr<app::ISoundPlayer>& sounds, PawnStatusEffects& status,
                const PawnWeaponViews& weapons)
        : _host(host), _state(state), _clock(clock), _sounds(sounds), _status(status), _weapons(weapons) {}
    PawnSeekers(const PawnSeekers&) = delete;
    PawnSeekers& operator=(const PawnSeekers&) = delete;

    // ---- designer sounds of an arrival; a missing one is not played ----
    std::shared_ptr<const app::AudioEvent> _xpAudio;
    std::shared_ptr<const app::AudioEvent> _bountySeekerCollectAudio;
    // ---- the pools ----
    std::shared_ptr<effects::XPCoinFactory> XPCoinFactory;
    std::shared_ptr<effects::BountyIndicatorFactory> BountyIndicatorFactory;

    // ---- lifecycle (driven by the view) ----
    void Pull(zarvo::IContainer& container);
    // The local pilot's list of flights, with room for Capacity.
    void MakeForLocalPilot();
    // Ends the flights in the air (the local pilot's view only).
    void Dispose();

    // ---- flights ----
    // Flies `seeker` from the victim to this (the local) pilot and releases it after its fade.
    void Start(game::Vector2D victimPosition, effects::PlayerSeeker* seeker);
    void PlayXPEffect(game::Vector2D victimPosition);
    void PlayBountyKillEffect(game::Vector2D victimPosition);
    // Ends every flight and releases its seeker.
    void StopAll();
    std::size_t Count() const { return _flights ? _flights->size() : 0; }

private:
    struct Flight {
        engine::ObjectRef<effects::PlayerSeeker> Seeker;
        zarvo::ZarvoCoroutine Routine;
    };
    engine::Routine Fly(engine::ObjectRef<effects::PlayerSeeker> seeker, game::Vector2D origin);
    void Remove(const effects::PlayerSeeker* seeker);
    double Now() const;

    zarvo::ZarvoBehaviour& _host;
    const PawnViewState& _state;
    const std::shared_ptr<IPresentationClock>& _clock;
    const std::shared_ptr<app::ISoundPlayer>& _sounds;
    PawnStatusEffects& _status;
    const PawnWeaponViews& _weapons;
    // The local pilot's only.
    std::optional<std::vector<Flight>> _flights;
};

}  // namespace skyrend::presentation
