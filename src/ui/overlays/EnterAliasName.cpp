/*
 * Runs the pop-up in which the player chooses an alias: the field is prefilled, OK sends the text
 * to the backend, and the answer updates the cached profile or shows a refusal. The answer handler
 * only schedules what follows, by frame count after a success and by time after a refusal; Update
 * carries it out and turns the spinner off. Awake has to run first, since it fills the text lists
 * and seeds the generator that the other methods draw from.
 */
#include "ui/overlays/EnterAliasName.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/ObjectRef.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

namespace {

// Gives one text per key, so a list built from at least one key is never empty, which Pick relies
// on.
std::vector<std::string> Terms(std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    for (const char* key : keys) texts.push_back(Loc::TranslateOrKey(key));
    return texts;
}

// A refusal's own record: the backend refuses with an error status and the alias record as its body.
std::optional<data::UserEditAliasData> RefusalRecord(
    const data::APIResponse<data::UserEditAliasData>& response) {
    // Data already parsed wins; only without it is the raw body read.
    if (response.Data) return *response.Data;
    // With exceptions turned off, a body that is not JSON gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json body = nlohmann::json::parse(response.ResponseText, nullptr, false);
    // The key must be tested before it is read, because operator[] on a const object may not be
    // given a missing key. For {"bad_word": true} the record has BadWord set; its other fields
    // keep their defaults.
    if (!body.is_object() || !body.contains("bad_word") || !body["bad_word"].is_boolean())
        return std::nullopt;
    data::UserEditAliasData record;
    record.BadWord = body["bad_word"].get<bool>();
    return record;
}

}  // namespace

void EnterAliasName::Awake() {
    OtherMenu::Awake();
    _badWordList = Terms({"boot.aliasblacklistword1", "boot.aliasblacklistword2", "boot.aliasblacklistword3",
                          "boot.aliasblacklistword4"});
    _duplicateMessages = Terms({"boot.aliasduplicate1", "boot.aliasduplicate2", "boot.aliasduplicate3"});
    _aliasChosen = Terms({"boot.aliaschosen1", "boot.aliaschosen2"});
    if (OkButton != nullptr) _okToken = OkButton->onClick.Add([this] { OnOkButtonPressed(); });
    if (InputField != nullptr)
        _editToken = InputField->onEndEdit.Add([this](const std::string& text) { OnInputChanged(text); });
    if (DescriptionText != nullptr) DescriptionText->SetText(Loc::TranslateOrKey("boot.aliaschangeinfo"));
    if (TitleText != nullptr) TitleText->SetText(Loc::TranslateOrKey("boot.choosealias"));
    _random.seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Only a profile flagged as needing a new alias gets a random suggestion; otherwise, or without a
// cached user, the field starts empty.
void EnterAliasName::Start() {
    const auto& user = PlayerCache ? PlayerCache->UserData : nullptr;
    const bool needNewAlias = user && user->Profile && user->Profile->NeedNewAlias;
    ResetText(needNewAlias ? GetRandomAlias() : "");
}

std::string EnterAliasName::GetRandomAlias() {
    std::string alias(AliasPrefix);
    // Both bounds are inclusive, hence size - 1.
    std::uniform_int_distribution<std::size_t> pick(0, AliasAlphabet.size() - 1);
    for (int i = 0; i < RandomCharacters; ++i) alias += AliasAlphabet[pick(_random)];
    return alias;
}

// The text is remembered even without an input field, because OK sends _inputFieldText and not the
// field's content.
void EnterAliasName::ResetText(std::string input) {
    _inputFieldText = input;
    if (InputField == nullptr) return;
    InputField->SetText(std::move(input));
    InputField->ActivateInputField();
    InputField->SetSelection(0, 0);
}

void EnterAliasName::OnOkButtonPressed() {
    if (Spinner) Spinner(true);
    OnAliasInput(_inputFieldText);
}

void EnterAliasName::OnAliasInput(const std::string& aliasInputString) {
    if (!APIService) return;
    // The popup can be destroyed before the backend answers; the reference then yields null and
    // the answer is dropped.
    engine::ObjectRef<EnterAliasName> self(this);
    APIService->EditPlayerAlias(aliasInputString,
                                [self](const data::APIResponse<data::UserEditAliasData>& response) {
                                    if (EnterAliasName* popup = self.Get())
                                        popup->OnAliasNameChanged(response);
                                });
}

// Needs a non-empty list: with size 0 the upper bound would wrap around.
const std::string& EnterAliasName::Pick(const std::vector<std::string>& texts) {
    return texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(_random)];
}

std::string EnterAliasName::AliasAsName(std::string text) {
    constexpr std::string_view from = "alias";
    constexpr std::string_view to = "name";
    // The search resumes after the inserted word, so each occurrence is replaced once: "alias or
    // alias" becomes "name or name". Capitals count, so "Alias" stays.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void EnterAliasName::OnAliasNameChanged(const data::APIResponse<data::UserEditAliasData>& response) {
    if (response.Success()) {
        const auto& user = PlayerCache ? PlayerCache->UserData : nullptr;
        if (user && user->Profile) {
            // The cache is updated before the signal fires, so listeners that read the profile
            // already see the new alias.
            user->Profile->Alias = response.Data->Alias;
            user->Profile->NeedNewAlias = false;
        }
        if (NameChangedSignal) NameChangedSignal->Fire(response.Data->Alias);
        if (Message) Message->Display(Pick(_aliasChosen), ToastDuration);
        // Update counts this down once per call: 2 becomes 1, then 0, and the second call closes
        // the popup.
        _closeInFrames = 2;
        return;
    }
    std::string refusal;
    if (const std::optional<data::UserEditAliasData> record = RefusalRecord(response)) {
        // A record without the bad word flag is reported as a duplicate alias.
        refusal = Pick(record->BadWord ? _badWordList : _duplicateMessages);
    } else if (!response.ErrorMessage.empty()) {
        refusal = response.ErrorMessageParams
                      ? Loc::Translate(response.ErrorMessage,
                                       std::span<const std::string>(*response.ErrorMessageParams))
                            .value_or(response.ErrorMessage)
                      : Loc::TranslateOrKey(response.ErrorMessage);
    }
    // Without a text of its own the refusal shows as the generic server error.
    if (Message)
        Message->Display(refusal.empty() ? Loc::TranslateOrKey("api/responseerror") : AliasAsName(refusal),
                         ToastDuration);
    // A further refusal before this time overwrites it, so the wait starts again.
    _resetAt = engine::Time::ScaledTime() + ResetDelay;
}

void EnterAliasName::Update() {
    if (_resetAt && engine::Time::ScaledTime() >= *_resetAt) {
        _resetAt.reset();
        ResetText("");
        if (Spinner) Spinner(false);
    }
    // The first test keeps the counter from moving while no close is scheduled.
    if (_closeInFrames > 0 && --_closeInFrames == 0) {
        _closeInFrames = -1;
        if (Closing) Closing();
        Close();
        if (Spinner) Spinner(false);
    }
}

void EnterAliasName::OnDestroy() {
    // Both listeners capture this object, so they are removed before it goes; the button or field
    // could otherwise call into a destroyed popup.
    if (OkButton != nullptr) OkButton->onClick.Remove(_okToken);
    if (InputField != nullptr) InputField->onEndEdit.Remove(_editToken);
    OtherMenu::OnDestroy();
}

}  // namespace skyrend::ui
