#pragma once
// Two of the world-space attachments of a pawn: the jetpack fuel gauge beside the local player's pawn and
// the chat bubble over any pawn whose player chats or types.

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

// Shown only while the tank is not full; an empty tank shows a full bar in the no-fuel colour.
class FuelGauge final : public zarvo::ZarvoBehaviour, public presentation::IFuelGauge {
public:
    // ---- designer references and values ----
    engine::GameObject* _fuelOffset = nullptr;
    engine::Animator* _animator = nullptr;
    engine::SpriteRenderer* _fillGauge = nullptr;
    engine::Color _jetpackingColor{1.0f, 0.6f, 0.1f, 1.0f};
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _noFuelColor{1.0f, 0.1f, 0.1f, 1.0f};

    // The view hands the part back: its object goes.
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    void SetFuel(float fuel) override;
    // Call before SetFuel: the no-fuel colour wins at 0.
    void SetJetpacking(bool isJetpacking) override;
    void SetActive(bool newActive) override { GetGameObject().SetActive(newActive); }
    bool IsActive() const override { return GetGameObject().ActiveSelf(); }
    engine::Transform& Transform() override { return GetTransform(); }

protected:
    void Awake() override;

private:
    engine::Transform* _fuelTransform = nullptr;
};

// Hidden, a message (for the display duration of game time) or the typing indicator "...". `text` is
// escaped and capped for display by the caller.
class PlayerChatUI final : public zarvo::ZarvoBehaviour, public presentation::IPlayerChatUI {
public:
    static constexpr const char* TypingText = "...";

    // ---- designer references and values ----
    engine::ObjectRef<engine::ui::Text> _text;
    float _displayDuration = 4.0f;

    // The view hands the part back: its object goes.
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    // Nothing while the bubble is not active and enabled (its attachment container hidden).
    void SetText(const std::string& text, const engine::Color& textColor) override;
    void SetTypingEffect(bool enabled) override;
    // Shows or hides the label, not the bubble.
    void SetActive(bool isVisible) override;
    bool IsActive() const override;
    engine::Transform& Transform() override { return GetTransform(); }
    void ClearChatUI();

private:
    engine::Routine HideTextRoutine();

    bool _typingTextEnabled = false;
    std::optional<zarvo::ZarvoCoroutine> _hideRoutine;
};

}  // namespace skyrend::hud
