#pragma once
// The fuel cells a pawn carries, over its head: a world-space panel with the count, shown while the pawn
// carries at least one cell. With both animation controllers set, invisibility and the count drive their
// "Visible", "Add", "Count" and "Change" parameters; without them an invisible pawn's panel is hidden, so
// the counter never gives away a pawn its owner cannot see. Build makes the HUD's counter in code.

#include <cstdint>

#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class CellCounter final : public zarvo::ZarvoBehaviour, public presentation::ICellCounter {
public:
    static constexpr float Height = 2.6f;  // world units above the pawn's origin

    // ---- designer references and values ----
    engine::Animator* _fuelCountAnimator = nullptr;
    engine::Animator* _effectsAnimator = nullptr;
    engine::ui::Canvas* _canvas = nullptr;
    engine::ui::Text* _counterText = nullptr;
    float _ownPlayerVerticalOffset = 0.4f;

    // A counter under `parent`, its panel hidden.
    static CellCounter& Build(engine::Transform& parent);
    static presentation::PawnPart<presentation::ICellCounter> Create(engine::Transform& parent) {
        return presentation::PawnPart<presentation::ICellCounter>(&Build(parent));
    }

    // The view hands the part back: its object goes.
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    void SetNumCells(std::int32_t count) override;
    void SetInvisible(bool invisible) override;
    // The local player's panel draws above the others and sits higher (once); the friendly flag is unused.
    void SetTeamColor(bool friendly, bool ownedByLocalPlayer) override;
    void SetActive(bool active) override { GetGameObject().SetActive(active); }
    bool IsActive() const override { return GetGameObject().ActiveSelf(); }
    engine::Transform& Transform() override { return GetTransform(); }

    std::int32_t CellCount() const { return _cellCount; }
    bool PanelShown() const;

protected:
    void Awake() override;

private:
    bool Animated() const { return _fuelCountAnimator != nullptr && _effectsAnimator != nullptr; }
    void RefreshVisibility();
    void ShowPanel();

    bool _invisible = false;
    std::optional<engine::Vector3> _basePosition;  // the panel's place before any raise
    std::int32_t _cellCount = 0;
};

}  // namespace skyrend::hud
