/*
 * Shows one toast at a time and drives it by two moments that Display sets: when the fade starts
 * and when the message ends. LateUpdate compares the clock with both, runs the fade tween between
 * them and then deactivates the object. Server errors and failed game requests all end up in
 * Display, while Initialize and Dispose connect and disconnect the outside events.
 */
#include "ui/overlays/BlockingMessage.h"

#include <algorithm>

#include "data/webservices/ErrorResponseExtensions.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/Tweeners.h"
#include "netcode/service/ISceneLoader.h"
#include "online/matchmaking/MatcherSignals.h"

namespace skyrend::ui {

void BlockingMessage::Awake() {
    ZarvoBehaviour::Awake();
    _warningTween = std::make_unique<zarvo::FloatTweener>();
}

float BlockingMessage::Now() const {
    return Clock ? Clock() : engine::Time::ScaledTime();
}

// Reads the object's own active flag, which Display sets and Hide clears, so a toast that is
// fading still counts as shown.
bool BlockingMessage::Shown() const {
    return GetGameObject().ActiveSelf();
}

// Changes only the alpha, so the designer's colours survive; parts that are not set are skipped.
void BlockingMessage::SetOpacity(float alpha) {
    _opacity = alpha;
    for (engine::ui::Graphic* graphic :
         {static_cast<engine::ui::Graphic*>(TextRef), Background, DropShadow}) {
        if (graphic != nullptr) graphic->color.a = alpha;
    }
}

void BlockingMessage::Display(const std::string& message, float displayTime) {
    GetGameObject().SetActive(true);
    if (TextRef != nullptr) TextRef->SetText(engine::EscapeMarkup(message));
    SetOpacity(1.0f);
    // A fade left over from the previous message would go on lowering the opacity just reset to 1.
    if (_warningTween) _warningTween->Stop();
    // Shown for 1.5 s at time 10, a message ends at 11.5 and fades for 1 s from 10.5. Shown for
    // 0.4 s, it fades over its whole 0.4 s.
    _fadeOutDuration = std::min(1.0f, displayTime);
    _messageEndTime = Now() + displayTime;
    _fadeOutStartTime = _messageEndTime - _fadeOutDuration;
}

void BlockingMessage::DisplayServerError(const data::Response& response) {
    Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response), DefaultMessageDuration);
}

void BlockingMessage::DisplayServerError(const data::APIResponseBase& response) {
    std::string text;
    if (Localization && !response.ErrorMessage.empty())
        text = Localization->Translate(response.ErrorMessage,
                                       response.ErrorMessageParams.value_or(std::vector<std::string>{}));
    // Also covers a translation that came out empty. Without a localization the term itself is
    // shown, "api/responseerror".
    if (text.empty()) text = Localization ? Localization->Translate(ResponseErrorTerm) : ResponseErrorTerm;
    Display(text, DefaultMessageDuration);
}

void BlockingMessage::Hide() {
    GetGameObject().SetActive(false);
}

void BlockingMessage::LateUpdate() {
    const float now = Now();
    if (now > _messageEndTime) {
        Hide();
        if (_warningTween) _warningTween->Stop();
        return;
    }
    if (!_warningTween) return;
    // Starts the tween once; on later frames it is already running and is only advanced below.
    if (now > _fadeOutStartTime && _warningTween->State() != zarvo::TweenState::Running)
        _warningTween->Start(1.0f, 0.0f, zarvo::EasingTypes::CubicIn, _fadeOutDuration);
    if (_warningTween->State() == zarvo::TweenState::Running) {
        _warningTween->Update(false);
        SetOpacity(_warningTween->Value());
    }
}

void BlockingMessage::OnEnable() {
    // Drawn last among its siblings, the toast lies over them. This runs when the object becomes
    // active, not when Display replaces a visible message.
    GetTransform().SetAsLastSibling();
}

void BlockingMessage::OnDisable() {
    if (_warningTween && _warningTween->State() == zarvo::TweenState::Running) _warningTween->Stop();
}

void BlockingMessage::OnRequestingGameFailed(const std::optional<std::string>& text) {
    if (text && !text->empty()) Display(*text, DefaultMessageDuration);
}

void BlockingMessage::OnSceneChanged(const std::string&, const std::string&) {
    Hide();
}

void BlockingMessage::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (RequestingGameFailedSignal)
        RequestingGameFailedSignal->Register(this, &BlockingMessage::OnRequestingGameFailed);
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &BlockingMessage::OnSceneChanged);
}

// Safe to repeat: OnDestroy calls it again after an explicit Dispose, and the flag turns the
// second call into nothing. The signal and loader must still be the ones Initialize registered
// with.
void BlockingMessage::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (RequestingGameFailedSignal)
        RequestingGameFailedSignal->UnRegister(this, &BlockingMessage::OnRequestingGameFailed);
    if (SceneLoader) SceneLoader->SceneChanged().Remove({this, &BlockingMessage::OnSceneChanged});
}

void BlockingMessage::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
