#pragma once
// The pop-up in which the player types a squad code and joins that squad: letters enter the field upper
// cased, the join button works only with a code, the squad's own code is refused with "party.error.insquad",
// and a failed join keeps the pop-up and its code for another try (the squad service falls back to the
// squad it was in and reports its own errors). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui
namespace skyrend::online {
class PartyService;
}

namespace skyrend::ui {

class SpinnerTarget;

// A typed character as the code field takes it.
char32_t SquadCodeCharacter(char32_t added);

class PartyJoinMenu final : public OtherMenu {
public:
    static constexpr const char* Layout = "PartyJoinPopup";

    engine::ui::InputField* _inputField = nullptr;
    engine::ui::Button* _joinWithCodeButton = nullptr;
    engine::ui::Button* _xButton = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    // Injected; without the squad service a join says the service is not available.
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<IMenuToast> Message;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void Initialize() override;
    void OnInputFieldChanged(const std::string& text);
    void OnJoinPressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    std::optional<engine::EventToken> _changed;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
