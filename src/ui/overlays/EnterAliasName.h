#pragma once
// The pop-up in which a player chooses the alias others see. A player who still needs one is offered
// "Pilot" and six random characters of an alphabet without look-alikes; OK sends the text last committed to
// the backend with the busy spinner over the button. An accepted alias goes into the cached profile and is
// announced, a confirmation toast shows and the pop-up closes two frames later; a refusal (a forbidden word,
// a taken alias, or the backend's own message) shows a toast with "alias" read as "name", and 1.3 s later the
// field is empty again and the spinner gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
class NameChangedSignal;
}  // namespace skyrend::data

namespace skyrend::ui {

class SpinnerTarget;

class EnterAliasName final : public OtherMenu {
public:
    static constexpr std::string_view AliasPrefix = "Pilot";
    static constexpr std::string_view AliasAlphabet = "2346789ABCDEFGHJKLMNPRTUVWXYZ";
    static constexpr int RandomCharacters = 6;
    static constexpr float ResetDelay = 1.3f;  // game seconds from a refusal to the cleared field

    // Designer references; any may be missing.
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Button* OkButton = nullptr;
    engine::ui::InputField* InputField = nullptr;
    SpinnerTarget* OkSpinner = nullptr;  // where the busy spinner shows over the OK button

    // Injected.
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::NameChangedSignal> NameChangedSignal;
    std::shared_ptr<IMenuToast> Message;
    // Starts (true) or stops (false) the busy spinner over the OK button and its input blocker.
    std::function<void(bool spinning)> Spinner;
    // Told as the pop-up closes itself after an acceptance (through its pop-up system).
    std::function<void()> Closing;

    std::string GetRandomAlias();
    void ResetText(std::string input);
    void OnOkButtonPressed();
    void OnInputChanged(const std::string& input) { _inputFieldText = input; }
    void OnAliasInput(const std::string& aliasInputString);
    void OnAliasNameChanged(const data::APIResponse<data::UserEditAliasData>& response);

    // Every "alias" read as "name" (exact and case-sensitive).
    static std::string AliasAsName(std::string text);
    const std::string& InputFieldText() const { return _inputFieldText; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const std::string& Pick(const std::vector<std::string>& texts);

    std::vector<std::string> _badWordList;
    std::vector<std::string> _duplicateMessages;
    std::vector<std::string> _aliasChosen;
    std::string _inputFieldText;
    std::minstd_rand _random;
    std::optional<float> _resetAt;  // game time of the pending reset after a refusal
    int _closeInFrames = -1;        // frames until the pending close after an acceptance
    engine::EventToken _okToken = 0;
    engine::EventToken _editToken = 0;
};

}  // namespace skyrend::ui
