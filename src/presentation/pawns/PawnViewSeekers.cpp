// The pawn view's seekers: on the local pilot's view, XP coins (a kill) and the bounty token (a bounty
// kill) fly from the victim to the pilot's last known position, play their arrival there, fade and go back
// to their pools.

#include <algorithm>

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/logging/GlobalLogger.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/pawns/PawnView.h"

namespace skyrend::presentation {

namespace {

void LogGlobalError(const char* text) {
    if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError(text, {});
}

engine::Vector2 Flat(engine::Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

void PawnView::StartPlayerSeekingEffect(game::Vector2D victimPosition, effects::PlayerSeeker* seeker) {
    // A seeker that is not alive ends here, before a routine or a list entry exists for it.
    if (!engine::IsAlive(seeker)) return;
    if (!_playerSeekingEffectRoutines) {
        LogGlobalError("_playerSeekingEffectRoutines is null!");
        // Back to its pool, or it would stay taken for the rest of the match.
        seeker->Release();
        return;
    }
    zarvo::ZarvoCoroutine routine = ZarvoStartCoroutine(RunPlayerSeekingEffect(seeker, victimPosition));
    // The entry pairs the seeker with its routine, so StopPlayerSeekingEffects can halt the flight
    // and hand the seeker back in one pass.
    _playerSeekingEffectRoutines->push_back({seeker, std::move(routine)});
}

void PawnView::PlayBountyKillEffect(game::Vector2D victimPosition) {
    if (!BountyIndicatorFactory) {
        LogGlobalError("BountyIndicatorFactory is null!");
        return;
    }
    StartPlayerSeekingEffect(victimPosition, BountyIndicatorFactory->Spawn());
}

void PawnView::StopPlayerSeekingEffects() {
    if (!_playerSeekingEffectRoutines) {
        LogGlobalError("PlayerSeekingEffectRoutines is null!");
        return;
    }
    for (PlayerSeekingEffectRoutine& entry : *_playerSeekingEffectRoutines) {
        // The routine stops before its seeker is released, otherwise it could go on moving a
        // seeker that is already back in its pool. A seeker that has been destroyed resolves to
        // null and is skipped.
        if (entry.Routine.IsRunning()) entry.Routine.Stop();
        if (effects::PlayerSeeker* seeker = entry.PlayerSeeker.Get()) seeker->Release();
    }
    _playerSeekingEffectRoutines->clear();
}

void PawnView::RemoveSeekingEffect(const effects::PlayerSeeker* seeker) {
    if (!_playerSeekingEffectRoutines) return;
    auto& list = *_playerSeekingEffectRoutines;
    const auto found = std::find_if(list.begin(), list.end(), [seeker](const PlayerSeekingEffectRoutine& e) {
        return e.PlayerSeeker.Get() == seeker;
    });
    if (found != list.end()) list.erase(found);
}

engine::Routine PawnView::RunPlayerSeekingEffect(engine::ObjectRef<effects::PlayerSeeker> ref,
                                                 game::Vector2D victim) {
    effects::PlayerSeeker* seeker = ref.Get();
    if (seeker == nullptr) co_return;
    const engine::Vector2 origin{victim.X, victim.Y};
    // The distance is measured once, from the pilot's position at the start, so the flight time
    // stays fixed even if the pilot later moves nearer or farther.
    const float distance = engine::Vector2::Distance(Flat(_lastKnownPosition), origin);
    seeker->Transform().SetPosition({origin.x, origin.y, 0.0f});
    const float flightTime = effects::SeekerFlight::FlightTime(distance);
    const double startTime = Now() + seeker->DelayBeforeSeeking();
    while (Now() < startTime) {
        co_yield engine::WaitForNextFrame{};
        // The seeker may be destroyed while the routine is suspended, so the reference is resolved
        // again after each wait before the raw pointer is used. RemoveSeekingEffect(nullptr) then
        // drops the first entry whose seeker no longer resolves.
        if (ref.Get() == nullptr) {
            RemoveSeekingEffect(nullptr);
            co_return;
        }
    }

    const effects::PlayerSeekerType type = seeker->PlayerSeekerType();
    float timer = 0.0f;
    // With a flight time of 1 s and frames of 0.25 s, positions are set for 0, 0.25, 0.5 and 0.75.
    // At 1.0 the loop ends and the arrival plays. A flight time of zero goes straight to the
    // arrival.
    while (timer < flightTime) {
        // The pilot keeps moving: its position is read anew every frame.
        if (const auto at =
                effects::SeekerFlight::Position(type, origin, Flat(_lastKnownPosition), timer, flightTime))
            seeker->Transform().SetPosition({at->x, at->y, 0.0f});
        timer += engine::Time::DeltaTime();
        co_yield engine::WaitForNextFrame{};
        if (ref.Get() == nullptr) {
            RemoveSeekingEffect(nullptr);
            co_return;
        }
    }

    const AudioEventRef* arrival = nullptr;
    if (type == effects::PlayerSeekerType::BountyIndicator) {
        Status.PlayCollectBountyEffect();
        arrival = &_bountySeekerCollectAudio;
    } else if (type == effects::PlayerSeekerType::XPCoin) {
        if (IPawnWeapon* weapon = Weapons.EquippedWeapon()) weapon->PlayXPEffect();
        arrival = &_xpAudio;
    }
    if (arrival != nullptr && *arrival && Sounds) Sounds->PlayAt(**arrival, _lastKnownPosition, true);
    // The renderers go off at arrival, but the seeker stays out of its pool and in the list until
    // SeekerFadeTime has passed, so stopping all effects still reaches it.
    seeker->SetRenderersEnabled(false);

    timer = 0.0f;
    while (timer < SeekerFadeTime) {
        co_yield engine::WaitForNextFrame{};
        timer += engine::Time::DeltaTime();
        if (ref.Get() == nullptr) {
            RemoveSeekingEffect(nullptr);
            co_return;
        }
    }
    // The entry goes before the release. While it is listed, StopPlayerSeekingEffects would
    // release the seeker too, so an entry left behind could return it twice.
    RemoveSeekingEffect(seeker);
    seeker->Release();
}

}  // namespace skyrend::presentation
