/*
 * Builds and drives two world-space widgets: a blinking arrow over the local pilot and a
 * horizontal water line. For the arrow, the stuck signal feeds a list of projectiles; Refresh
 * shows or hides the arrow when that list fills or empties, and Tick moves it along with the pawn.
 * The water line decides in Initialize whether it is active, then asks for its height on each
 * tick. The arrow's references must be set before its object wakes, because Awake reads the
 * palette.
 */
#include "hud/overlay/PawnWorldWidgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/util/CustomColors.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

// The colour is copied, so the palette is not read again after this. Without a palette _color
// stays white, its default.
void StuckIndicator::Awake() {
    ZarvoBehaviour::Awake();
    if (_customColours != nullptr) {
        const engine::Color& yellow = _customColours->Yellow();
        _color = {yellow.r, yellow.g, yellow.b, yellow.a};
    }
}

// Restarts the blink clock, so each showing begins with a transparent phase. The zero alpha set
// here covers the time until the next Tick.
void StuckIndicator::Show(bool show) {
    if (_arrow != nullptr) {
        _arrow->SetEnabled(show);
        _arrow->color = {_color.r, _color.g, _color.b, 0.0f};
    }
    _visible = show;
    _runningTime = 0.0f;
}

// The phase is the running time in fade durations, modulo 2; above 1 the arrow is on. With a fade
// of 0.1, a time of 0.05 gives 0.5 (off), 0.15 gives 1.5 (on) and 0.25 wraps to 0.5 (off).
void StuckIndicator::Tick() {
    if (!_visible) return;
    // A duration of 0 would divide by zero: the arrow then stays on.
    const float alpha =
        _fadeDuration <= 0.0f || std::fmod(_runningTime / _fadeDuration, 2.0f) > 1.0f ? 1.0f : 0.0f;
    if (_arrow != nullptr) _arrow->color = {_color.r, _color.g, _color.b, alpha};
    _runningTime += FrameTime ? FrameTime() : engine::Time::DeltaTime();
}

void LocalStuckIndicator::Initialize() {
    // _listening keeps a second call from registering twice and tells Dispose whether there is a
    // registration to undo.
    if (PawnStuckChanged && !_listening) {
        PawnStuckChanged->Register(this, &LocalStuckIndicator::OnPawnStuckChanged);
        _listening = true;
    }
    if (Indicator != nullptr && engine::IsAlive(Indicator)) Indicator->Show(false);
}

void LocalStuckIndicator::Dispose() {
    if (_listening) PawnStuckChanged->UnRegister(this, &LocalStuckIndicator::OnPawnStuckChanged);
    _listening = false;
    _stuck.clear();
    Indicator = nullptr;
}

// Projectile pointers serve as identities here and are not dereferenced. A repeated stuck report
// is not added twice, and an unstick for an unknown projectile removes nothing.
void LocalStuckIndicator::OnPawnStuckChanged(vireo::IEntityFacade* const& projectile,
                                             const std::int32_t& playerID, const bool& stuck) {
    const std::optional<LocalPawn> local = Local ? Local() : std::nullopt;
    if (!local || local->PlayerID != playerID) return;
    // Entries gathered under another player id belong to an earlier pawn and would keep the arrow
    // up.
    if (_localPlayer != playerID) _stuck.clear();
    _localPlayer = playerID;
    const auto found = std::find(_stuck.begin(), _stuck.end(), projectile);
    if (stuck && found == _stuck.end()) _stuck.push_back(projectile);
    if (!stuck && found != _stuck.end()) _stuck.erase(found);
    Refresh();
}

void LocalStuckIndicator::Refresh() {
    if (Indicator == nullptr || !engine::IsAlive(Indicator)) return;
    const bool show = !_stuck.empty();
    // Show resets the blink clock, so it is called on a change only: a second projectile sticking
    // does not restart the blink.
    if (Indicator->Visible() != show) Indicator->Show(show);
}

void LocalStuckIndicator::Tick() {
    if (_stuck.empty()) return;
    const std::optional<LocalPawn> local = Local ? Local() : std::nullopt;
    // The pawn the projectiles stuck to is gone (or another took its place): nothing is stuck any more.
    if (!local || local->PlayerID != _localPlayer) {
        _stuck.clear();
        Refresh();
        return;
    }
    if (Indicator != nullptr && engine::IsAlive(Indicator))
        Indicator->GetTransform().SetPosition(local->Position + engine::Vector3{0.0f, Height, 0.0f});
}

namespace {

// An arrow head pointing down, 32 pixels wide, with a soft edge; the texture's rows go from the bottom up.
std::shared_ptr<engine::Sprite> DownArrow() {
    constexpr int Size = 32;
    auto texture = std::make_shared<engine::Texture2D>(Size, Size);
    for (int y = 0; y < Size; ++y) {
        // Row 0 is the tip with a half width of 0.25, row 31 the top with 15.75. At the tip, x =
        // 15 has its centre 0.5 from the middle, so inside is -0.25 and alpha 0.25, which makes
        // the soft edge.
        const float halfWidth = (static_cast<float>(y) + 0.5f) * 0.5f;
        for (int x = 0; x < Size; ++x) {
            const float inside = halfWidth - std::abs(static_cast<float>(x) + 0.5f - Size * 0.5f);
            const float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            if (alpha > 0.0f) texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
        }
    }
    texture->Apply();
    return engine::Sprite::Create(texture, {0.0f, 0.0f, Size, Size}, {0.5f, 0.0f}, 64.0f);
}

}  // namespace

void StuckIndicatorInstaller::InstallBindings(zarvo::IContainer& container) {
    engine::GameObject& object = engine::GameObject::Create("StuckIndicator");
    object.SetActive(false);  // wakes with its palette
    auto& arrow = object.AddComponent<engine::SpriteRenderer>();
    arrow.SetSprite(DownArrow());
    arrow.SetSortingOrder(60);
    auto& indicator = object.AddComponent<StuckIndicator>();
    indicator._arrow = &arrow;
    std::shared_ptr<const zarvo::CustomColors> colours = container.Get<zarvo::CustomColors>();
    // The raw pointer is read in Awake, which runs at SetActive(true) while the local shared
    // pointer still holds the palette.
    indicator._customColours = colours.get();
    object.SetActive(true);
    indicator.Show(false);
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    zarvo::BindMade<LocalStuckIndicator>(container, [&indicator, client](zarvo::IContainer& c) {
        auto stuck = std::make_shared<LocalStuckIndicator>();
        stuck->Indicator = engine::AliveOrNull(&indicator);
        stuck->PawnStuckChanged = c.Get<vireo::PawnStuckChangedSignal>();
        // Looks the pawn up afresh on each call, so a new pawn is picked up without rebinding. The
        // captured client keeps the service alive.
        stuck->Local = [client]() -> std::optional<LocalStuckIndicator::LocalPawn> {
            const online::IClientPawn* pawn = client ? client->LocalPawnFacade() : nullptr;
            // The pawn is a scene object: it counts while the object lives.
            if (!engine::IsAlive(dynamic_cast<const engine::Object*>(pawn))) return std::nullopt;
            return LocalStuckIndicator::LocalPawn{pawn->PlayerID(), pawn->Position()};
        };
        return stuck;
    }).NonLazy();
}

void SubmergedHeightIndicator::Initialize() {
    const Match match = MatchInfo ? MatchInfo() : Match{};
    // Decided here and not in Tick, so a later change of session or mutator goes unnoticed.
    // Without MatchInfo the default Match leaves the widget inactive.
    _active = match.HasSession && match.Submerged;
    GetGameObject().SetActive(_active);
}

void SubmergedHeightIndicator::Tick() {
    if (!_active) return;
    const std::optional<float> height = MatchInfo ? MatchInfo().Height : std::nullopt;
    if (height) GetTransform().SetPosition({0.0f, *height, 0.0f});
}

void SubmergedHeightIndicatorInstaller::InstallBindings(zarvo::IContainer& container) {
    engine::GameObject& object = engine::GameObject::Create("SubmergedHeightIndicator");
    auto& line = object.AddComponent<engine::LineRenderer>();
    // Wider than any arena, in the water's blue above the pilots.
    const std::array<engine::Vector3, 2> ends{engine::Vector3{-200.0f, 0.0f, 0.0f},
                                              engine::Vector3{200.0f, 0.0f, 0.0f}};
    // The points are local, so moving the transform to the water height moves the whole line.
    line.useWorldSpace = false;
    line.SetPositions(ends);
    line.startWidth = line.endWidth = 0.08f;
    line.startColor = line.endColor = {0.55f, 0.85f, 1.0f, 0.8f};
    line.SetSortingOrder(45);
    auto& indicator = object.AddComponent<SubmergedHeightIndicator>();
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    indicator.MatchInfo = [client] {
        SubmergedHeightIndicator::Match match;
        const game::SkyrendGameCore* core = client ? client->GameInstance() : nullptr;
        if (core == nullptr || core->Session == nullptr) return match;
        match.HasSession = true;
        match.Submerged = core->Session->MutatorType == game::MutatorType::Submerged;
        // Without a mode the height stays empty while Submerged may already be true: the widget is
        // then active and keeps its position until a height arrives.
        if (const game::IGameMode* mode = core->GameMode()) match.Height = mode->SubmergedHeight();
        return match;
    };
    container.Bind<SubmergedHeightIndicator>().AsSingle(indicator).NonLazy();
}

}  // namespace skyrend::hud
