#pragma once
// Small world-space widgets of the match: the blinking arrow over a pilot that has a projectile stuck to it,
// and the water line of the submerged mutator.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"

namespace zarvo {
class CustomColors;
}
namespace vireo {
class IEntityFacade;
class PawnStuckChangedSignal;
}  // namespace vireo

namespace skyrend::hud {

// Shown, the arrow is off for one fade duration, then on for one, and so on, starting off.
class StuckIndicator final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer data ----
    engine::SpriteRenderer* _arrow = nullptr;
    float _fadeDuration = 0.1f;
    const zarvo::CustomColors* _customColours = nullptr;

    // The frame's scaled seconds; the engine's frame time unless set.
    std::function<float()> FrameTime;

    void Show(bool show);
    bool Visible() const { return _visible; }
    void Tick();

protected:
    void Awake() override;
    void Update() override { Tick(); }

private:
    bool _visible = false;
    float _runningTime = 0.0f;
    engine::Color _color = engine::Color::White();
};

// The stuck arrow of the local pilot: shown while at least one projectile is stuck to the local player's pawn
// (PawnStuckChangedSignal: projectile, the pawn owner's player id, stuck), standing `Height` above the pawn.
// Another player's projectiles are not its business; a new or lost local pawn starts it over.
class LocalStuckIndicator final : public zarvo::IInitialize,
                                  public zarvo::ITickable,
                                  public zarvo::IDisposable {
public:
    static constexpr float Height = 2.2f;  // world units above the pawn

    struct LocalPawn {
        std::int32_t PlayerID = 0;
        engine::Vector3 Position;
    };

    // Not owned; may be missing.
    StuckIndicator* Indicator = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<vireo::PawnStuckChangedSignal> PawnStuckChanged;
    std::function<std::optional<LocalPawn>()> Local;  // none without a local pawn

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    void OnPawnStuckChanged(vireo::IEntityFacade* const& projectile, const std::int32_t& playerID,
                            const bool& stuck);
    std::size_t StuckCount() const { return _stuck.size(); }

private:
    void Refresh();

    std::vector<const vireo::IEntityFacade*> _stuck;  // the projectiles stuck to the local pawn
    std::optional<std::int32_t> _localPlayer;         // whose pawn they are stuck to
    bool _listening = false;
};

// The composed stuck arrow: a yellow arrow pointing down at the local pilot, bound (non-lazy) with the
// client service's local pawn.
struct StuckIndicatorInstaller {
    static void InstallBindings(zarvo::IContainer& container);
};

// The submerged mutator's water line, at the mode's water height while a mode runs; inactive in any other
// match.
class SubmergedHeightIndicator final : public zarvo::ZarvoBehaviour,
                                       public zarvo::IInitialize,
                                       public zarvo::ITickable {
public:
    struct Match {
        bool HasSession = false;
        bool Submerged = false;
        std::optional<float> Height;  // none while no mode runs
    };
    std::function<Match()> MatchInfo;

    void Initialize() override;
    void Tick() override;
    bool Active() const { return _active; }

private:
    bool _active = false;
};

// The composed water line: a thin line across the arena on the gameplay scene, bound (non-lazy) with the
// client service's session and mode.
struct SubmergedHeightIndicatorInstaller {
    static void InstallBindings(zarvo::IContainer& container);
};

}  // namespace skyrend::hud
