// On the local pilot's view, XP coins (a kill) and the bounty token (a bounty kill) fly from the victim to
// the pilot's last known position, play their arrival there, fade and go back to their pools.

#include "presentation/pawns/PawnSeekers.h"

#include <algorithm>

#include "app/audio/ISoundPlayer.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnWeaponViews.h"
#include "presentation/pawns/PullIfBound.h"

namespace skyrend::presentation {

namespace {

// Flies pooled seekers from a victim's position to the local pilot and returns them to their
// pools. The Play methods spawn a seeker and hand it to Start, which runs Fly as a coroutine and
// records the pair in the flight list. That list exists only after MakeForLocalPilot, which must
// come before any effect; until then Start releases the seeker at once. A flight that ends by
// itself leaves the list through Remove, while StopAll ends all flights together.
void LogGlobalError(const char* text) {
    if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError(text, {});
}

engine::Vector2 Flat(engine::Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

double PawnSeekers::Now() const {
    return ScaledTimeOf(_clock.get());
}

void PawnSeekers::Pull(zarvo::IContainer& c) {
    PullIfBound(c, XPCoinFactory);
    PullIfBound(c, BountyIndicatorFactory);
}

void PawnSeekers::MakeForLocalPilot() {
    // A second call keeps the existing list, so running flights are not forgotten.
    if (_flights) return;
    _flights.emplace();
    _flights->reserve(Capacity);
}

void PawnSeekers::Dispose() {
    // Without a list there is nothing to stop, and StopAll would log an error for it.
    if (_flights) StopAll();
}

void PawnSeekers::Start(game::Vector2D victimPosition, effects::PlayerSeeker* seeker) {
    if (!engine::IsAlive(seeker)) return;
    if (!_flights) {
        LogGlobalError("_playerSeekingEffectRoutines is null!");
        // Back to its pool, or it would stay taken for the rest of the match.
        seeker->Release();
        return;
    }
    zarvo::ZarvoCoroutine routine = _host.ZarvoStartCoroutine(Fly(seeker, victimPosition));
    _flights->push_back({seeker, std::move(routine)});
}

void PawnSeekers::PlayXPEffect(game::Vector2D victimPosition) {
    if (!XPCoinFactory) {
        LogGlobalError("XPCoinFactory is null!");
        return;
    }
    Start(victimPosition, XPCoinFactory->Spawn());
}

void PawnSeekers::PlayBountyKillEffect(game::Vector2D victimPosition) {
    if (!BountyIndicatorFactory) {
        LogGlobalError("BountyIndicatorFactory is null!");
        return;
    }
    Start(victimPosition, BountyIndicatorFactory->Spawn());
}

void PawnSeekers::StopAll() {
    if (!_flights) {
        LogGlobalError("PlayerSeekingEffectRoutines is null!");
        return;
    }
    for (Flight& flight : *_flights) {
        // The routine is stopped before its seeker is released, so it cannot go on moving an
        // object that the pool may hand out again.
        if (flight.Routine.IsRunning()) flight.Routine.Stop();
        if (effects::PlayerSeeker* seeker = flight.Seeker.Get()) seeker->Release();
    }
    _flights->clear();
}

void PawnSeekers::Remove(const effects::PlayerSeeker* seeker) {
    if (!_flights) return;
    auto& list = *_flights;
    // Called with null, this finds the first flight whose seeker is gone, as its reference then
    // also reads null. If two are gone, each routine's call drops one entry.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [seeker](const Flight& f) { return f.Seeker.Get() == seeker; });
    if (found != list.end()) list.erase(found);
}

engine::Routine PawnSeekers::Fly(engine::ObjectRef<effects::PlayerSeeker> ref, game::Vector2D victim) {
    effects::PlayerSeeker* seeker = ref.Get();
    if (seeker == nullptr) co_return;
    const engine::Vector2 origin{victim.X, victim.Y};
    // The distance is taken once, before the delay. A pilot who moves afterwards bends the path
    // but does not change the flight time.
    const float distance = engine::Vector2::Distance(Flat(_state.LastSeenAt), origin);
    seeker->Transform().SetPosition({origin.x, origin.y, 0.0f});
    const float flightTime = effects::SeekerFlight::FlightTime(distance);
    const double startTime = Now() + seeker->DelayBeforeSeeking();
    while (Now() < startTime) {
        co_yield engine::WaitForNextFrame{};
        // The seeker may be destroyed while the routine waits, so the raw pointer is used again
        // only after the reference has been checked following each yield.
        if (ref.Get() == nullptr) {
            Remove(nullptr);
            co_return;
        }
    }

    const effects::PlayerSeekerType type = seeker->PlayerSeekerType();
    float timer = 0.0f;
    while (timer < flightTime) {
        // The pilot keeps moving: its position is read anew every frame.
        if (const auto at =
                effects::SeekerFlight::Position(type, origin, Flat(_state.LastSeenAt), timer, flightTime))
            seeker->Transform().SetPosition({at->x, at->y, 0.0f});
        timer += engine::Time::DeltaTime();
        co_yield engine::WaitForNextFrame{};
        if (ref.Get() == nullptr) {
            Remove(nullptr);
            co_return;
        }
    }

    const std::shared_ptr<const app::AudioEvent>* arrival = nullptr;
    if (type == effects::PlayerSeekerType::BountyIndicator) {
        _status.PlayCollectBountyEffect();
        arrival = &_bountySeekerCollectAudio;
    } else if (type == effects::PlayerSeekerType::XPCoin) {
        // Without an equipped weapon view the coin's effect is skipped, but its sound is still
        // chosen.
        if (IPawnWeapon* weapon = _weapons.EquippedWeapon()) weapon->PlayXPEffect();
        arrival = &_xpAudio;
    }
    if (arrival != nullptr && *arrival && _sounds) _sounds->PlayAt(**arrival, _state.LastSeenAt, true);
    // The seeker is hidden on arrival but stays out of its pool until FadeTime has passed.
    seeker->SetRenderersEnabled(false);

    timer = 0.0f;
    while (timer < FadeTime) {
        co_yield engine::WaitForNextFrame{};
        timer += engine::Time::DeltaTime();
        if (ref.Get() == nullptr) {
            Remove(nullptr);
            co_return;
        }
    }
    // The entry goes first: once released, the seeker can be spawned for a new flight, and a stale
    // entry would let StopAll release it a second time.
    Remove(seeker);
    seeker->Release();
}

}  // namespace skyrend::presentation
