#pragma once
// One pooled medal of the combat feed's medal row. Queued medals sit 100 units apart; each Move slides the
// medal one place to the left (10 % of the remaining way each frame, so the slide slows near its end
// and depends on the frame rate) and raises ShiftFinished when it has arrived.

#include <memory>
#include <optional>
#include <string>

#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "game/server/AwardMedalType.h"
#include "netcode/messages/MulticastEvent.h"

namespace skyrend::hud {

class AwardMedal final : public zarvo::MonoPoolable {
public:
    static constexpr float MedalHorizontalOffset = 100.0f;
    static constexpr float MedalY = -85.6f;
    static constexpr float ArrivalDistance = 3.0f;
    static constexpr float SlideFraction = 0.1f;

    // Designer references, all optional.
    engine::ui::Image* Icon = nullptr;
    engine::ui::Text* Title = nullptr;
    engine::Animator* Animator = nullptr;

    vireo::MulticastEvent<AwardMedal*> ShiftFinished;

    void Initialize(std::shared_ptr<engine::Sprite> sprite, std::string title, int medalQueue,
                    game::AwardMedalType type);
    void Move();
    // Back to the pool: a later Move starts its slide afresh.
    void Release() override {
        MonoPoolable::Release();
        _inShiftRoutine = false;
    }

    int QueuePosition() const { return _medalQueue; }
    engine::Vector2 TargetPosition() const { return _targetPos; }
    game::AwardMedalType Type() const { return _type; }

protected:
    void Awake() override;
    // A deactivated object's routine ends: the next Move must be able to start the slide again.
    void OnDisable() override { _inShiftRoutine = false; }
    void OnDestroy() override;

private:
    engine::Routine ShiftRoutine();
    void Trigger(int id);

    engine::ui::RectTransform* _rect = nullptr;
    engine::Vector2 _targetPos;
    int _medalQueue = 0;
    game::AwardMedalType _type = game::AwardMedalType::Invalid;
    bool _inShiftRoutine = false;
    std::optional<zarvo::ZarvoCoroutine> _shift;
};

}  // namespace skyrend::hud
