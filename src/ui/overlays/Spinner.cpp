/*
 * Shows a busy indicator over a control and blocks input until the work ends, a scene change or
 * application reload interrupts it, or the time-out passes. SetIsSpinning is the centre: it moves
 * the spinner over the target, hides the target's objects, switches the blocker panel and stamps
 * the start time that Update compares with RequestTimeout. The blocker answers taps with a fading
 * text that its own Update drives. Initialize connects Spinner and SpinnerBlocker to their events,
 * and Dispose, which OnDestroy also runs, undoes it. StandaloneSpinner shares none of this state
 * and derives its pulse from game time alone.
 */
#include "ui/overlays/Spinner.h"

#include <cmath>

#include "data/caches/ApplicationSignals.h"
#include "data/webservices/APIService.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/Tweeners.h"
#include "netcode/service/ISceneLoader.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/UiPlacement.h"

namespace skyrend::ui {

// The units differ: 30.0 seconds here must equal 30000 milliseconds there, so changing one
// constant alone stops the build.
static_assert(Spinner::DefaultRequestTimeout * 1000.0 == data::APIService::DefaultTimeoutMS,
              "the spinner waits as long as a backend request may take");

namespace {

// Without a localization service the key itself becomes the text.
std::string Term(const std::shared_ptr<zarvo::ILocalization>& localization, const char* key) {
    return localization ? localization->Translate(key) : std::string(key);
}

void SetObjectActive(engine::Component* component, bool active) {
    if (component != nullptr) component->GetGameObject().SetActive(active);
}

}  // namespace

// ---- SpinnerTarget -------------------------------------------------------------------------------------

void SpinnerTarget::Awake() {
    ZarvoBehaviour::Awake();
    if (SpinnerLocatorRef == nullptr) SpinnerLocatorRef = &engine::ui::EnsureRectTransform(GetGameObject());
}

engine::ui::RectTransform* SpinnerTarget::SpinnerLocator() const {
    return SpinnerLocatorRef != nullptr ? SpinnerLocatorRef
                                        : GetGameObject().GetComponent<engine::ui::RectTransform>();
}

// Stopping activates the whole list, whatever state each object had before the spinner started.
void SpinnerTarget::SetSpinner(bool newIsSpinning) {
    for (engine::GameObject* object : ObjectsToHide) {
        if (object != nullptr) object->SetActive(!newIsSpinning);
    }
}

// ---- SpinnerBlocker ------------------------------------------------------------------------------------

void SpinnerBlocker::Awake() {
    ZarvoBehaviour::Awake();
    _warningTween = std::make_unique<zarvo::FloatTweener>();
    LogIfNull(Button, "_button");
    LogIfNull(TextRef, "_text");
    // The handler captures this, so the token is kept for OnDestroy to remove it while the button
    // may still be alive.
    if (Button != nullptr) _tap = Button->ButtonPressed.Add([this](PressedButton&) { OnTapped(); });
}

float SpinnerBlocker::Now() const {
    return Clock ? Clock() : engine::Time::ScaledTime();
}

// ShowSpinnerBlockerMessage must be set before this call, because it decides whether the text is
// prepared. OnTapped ignores a tap while the text is empty, so the text set here is what a later
// tap flashes.
void SpinnerBlocker::SetActive(bool newIsActive, const std::string& warningText) {
    const std::string text = warningText.empty() ? Term(Localization, PleaseWaitTerm) : warningText;
    if (newIsActive && ShowSpinnerBlockerMessage) {
        if (TextRef != nullptr) {
            // Escaping makes tag-like characters in a translation appear as written instead of
            // being read as markup.
            TextRef->SetText(engine::EscapeMarkup(text));
            SetObjectActive(TextRef, true);
        }
    } else {
        // Clearing the flag makes later taps do nothing, so it has to be set again before the next
        // activation that wants a message.
        ShowSpinnerBlockerMessage = false;
        SetObjectActive(TextRef, false);
    }
    GetGameObject().SetActive(newIsActive);
}

void SpinnerBlocker::Update() {
    if (TextRef == nullptr || !TextRef->GetGameObject().ActiveSelf()) return;
    if (Now() > _warningEnd) {
        SetObjectActive(TextRef, false);
        SetObjectActive(BackgroundImage, false);
        return;
    }
    // The tween does not touch the text itself: its value is copied into the alpha here on each
    // frame while it runs.
    if (_warningTween && _warningTween->State() == zarvo::TweenState::Running) {
        _warningTween->Update(false);
        TextRef->color.a = _warningTween->Value();
    }
}

void SpinnerBlocker::OnTapped() {
    if (!ShowSpinnerBlockerMessage || TextRef == nullptr || TextRef->GetText().empty()) return;
    const std::string scene = ActiveScene ? ActiveScene() : engine::SceneManager::GetActiveScene().GetName();
    if (scene != MenusScene) {
        // Outside the menus nothing waits behind the blocker: let the input through.
        SetActive(false);
        return;
    }
    // A repeated tap moves the end forward and restarts the fade. With a duration of 1, taps at
    // 5.0 and 5.4 keep the text until just after 6.4.
    _warningEnd = Now() + WarningDuration;
    SetObjectActive(TextRef, true);
    SetObjectActive(BackgroundImage, true);
    if (_warningTween) _warningTween->Start(1.0f, 0.0f, zarvo::EasingTypes::CubicIn, WarningDuration);
}

void SpinnerBlocker::OnEnable() {
    // Later siblings draw on top, so the panel covers whatever was added beside it since it was
    // last shown.
    GetTransform().SetAsLastSibling();
}

void SpinnerBlocker::OnDisable() {
    if (_warningTween && _warningTween->State() == zarvo::TweenState::Running) _warningTween->Stop();
}

void SpinnerBlocker::OnSceneChanged(const std::string&, const std::string&) {
    SetActive(false);
}

void SpinnerBlocker::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &SpinnerBlocker::OnSceneChanged);
}

void SpinnerBlocker::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (SceneLoader) SceneLoader->SceneChanged().Remove({this, &SpinnerBlocker::OnSceneChanged});
}

void SpinnerBlocker::OnDestroy() {
    // The button is a separate object that may be destroyed before this one, hence the check that
    // it is alive.
    if (Button != nullptr && engine::IsAlive(Button)) Button->ButtonPressed.Remove(_tap);
    Dispose();
    _warningTween.reset();
    ZarvoBehaviour::OnDestroy();
}

// ---- Spinner -------------------------------------------------------------------------------------------

double Spinner::Now() const {
    return Clock ? Clock() : engine::Time::RealtimeSinceStartupAsDouble();
}

// Does nothing once this object is destroyed. Starting over a target places the spinner first and
// then hides the target's objects; stopping parks it under InactiveParent and shows them again. A
// null target on stopping drops the remembered one without calling into it.
void Spinner::SetIsSpinning(bool newIsSpinning, SpinnerTarget* target, bool showSpinnerBlockerMessage) {
    if (!IsAlive()) return;
    if (!newIsSpinning) {
        if (InactiveParent != nullptr) {
            if (auto* parent = InactiveParent->GetGameObject().GetComponent<engine::ui::RectTransform>())
                engine::ui::EnsureRectTransform(GetGameObject()).SetParent(parent, false);
            else
                GetTransform().SetParent(InactiveParent, false);
        }
        if (target != nullptr) target->SetSpinner(false);
        if (target == _target || target == nullptr) _target = nullptr;
    } else if (target != nullptr) {
        PlaceOver(*target);
        target->SetSpinner(true);
        _target = target;
    }
    if (Blocker != nullptr) {
        // Set ahead of SetActive, which reads the flag when starting and clears it when stopping,
        // so the true passed by the stopping callers does not outlast the call.
        Blocker->ShowSpinnerBlockerMessage = showSpinnerBlockerMessage;
        Blocker->SetActive(newIsSpinning);
    }
    _spinning = newIsSpinning;
    // Each start restarts the time-out, also when the spinner was already running.
    if (newIsSpinning) _spinningSince = Now();
    GetGameObject().SetActive(newIsSpinning);
}

// On any early return the spinner stays where it was, and SetIsSpinning still goes on to show it.
void Spinner::PlaceOver(SpinnerTarget& target) {
    engine::ui::Canvas* canvas = engine::ui::Canvas::RootCanvasOf(target.GetGameObject());
    if (canvas == nullptr) {
        LogError("parentCanvas is null in SetIsSpinning");
        return;
    }
    engine::ui::RectTransform* locator = target.SpinnerLocator();
    if (locator == nullptr) return;
    const engine::Rect rect = locator->GetRect();
    // Taking the centre from the rect works for any pivot: x = -50 with width 200 gives 50 in
    // local space, which the transform then turns into a world position.
    const engine::Vector3 centre = locator->GetGameObject().GetTransform().TransformPoint(
        {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f});
    switch (canvas->renderMode) {
        case engine::ui::RenderMode::ScreenSpaceOverlay:
            SetUiWorldPosition(engine::ui::EnsureRectTransform(GetGameObject()), centre);
            return;
        case engine::ui::RenderMode::ScreenSpaceCamera: {
            engine::Camera* camera = engine::Camera::Main();
            // The main camera comes first, and the canvas's own camera is the fallback.
            if (camera == nullptr) camera = canvas->worldCamera;
            if (camera == nullptr) {
                LogError("Target camera for the spinner was not found.");
                return;
            }
            const engine::Vector3 screen = camera->WorldToScreenPoint(centre);
            // The spinner's own canvas draws over the screen, in pixels.
            SetUiWorldPosition(engine::ui::EnsureRectTransform(GetGameObject()), {screen.x, screen.y, 0.0f});
            return;
        }
        default:
            LogError("{0} is called with render mode {1}", "SetIsSpinning", "WorldSpace");
            return;
    }
}

void Spinner::Update() {
    // With the default of 30 seconds, a spinner started at 100.0 is left alone at 129.9 and
    // stopped at 130.0.
    if (!_spinning || Now() - _spinningSince < RequestTimeout) return;
    // Nobody answered: the request is lost (offline play drops every backend call), so the menus are
    // given back and the player told why.
    SetIsSpinning(false, _target, true);
    if (Message != nullptr && engine::IsAlive(Message))
        Message->Display(Term(Localization, ServiceNotAvailableTerm),
                         BlockingMessage::DefaultMessageDuration);
}

void Spinner::OnSceneChanged(const std::string&, const std::string&) {
    // The target may have gone with the old scene, so null is passed and none of its objects are
    // touched.
    SetIsSpinning(false, nullptr, true);
}

void Spinner::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (ApplicationReloadSignal) ApplicationReloadSignal->Register(this, &Spinner::OnApplicationReload);
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &Spinner::OnSceneChanged);
}

void Spinner::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (ApplicationReloadSignal) ApplicationReloadSignal->UnRegister(this, &Spinner::OnApplicationReload);
    if (SceneLoader) SceneLoader->SceneChanged().Remove({this, &Spinner::OnSceneChanged});
    // The signal is released here, so a later Initialize connects to application reload again only
    // if a signal has been assigned anew.
    ApplicationReloadSignal.reset();
}

void Spinner::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// ---- StandaloneSpinner ---------------------------------------------------------------------------------

float StandaloneSpinner::Alpha(int index, int count, float time, float spinDuration, float minAlpha,
                               float maxAlpha) {
    // Guards both divisions below: an empty ring or a zero duration gives the full opacity.
    if (count <= 0 || spinDuration <= 0.0f) return maxAlpha;
    // Each image runs the same cycle, delayed by its share of the duration. With 4 images, a
    // duration of 1 and time 0.25, image 1 has phase 0 and is brightest, while image 0 has phase
    // 0.25 and, between 0.5 and 1.0, gets 0.875.
    float phase =
        std::fmod(time - static_cast<float>(index) / static_cast<float>(count) * spinDuration, spinDuration);
    // fmod keeps the sign of its first argument. Image 3 in the same example gives -0.5, which
    // becomes 0.5 here and an opacity of 0.75.
    if (phase < 0.0f) phase += spinDuration;
    const float t = 1.0f - phase / spinDuration;
    return minAlpha + (maxAlpha - minAlpha) * t;
}

void StandaloneSpinner::Update() {
    const int count = static_cast<int>(Images.size());
    const float now = engine::Time::ScaledTime();
    for (int i = 0; i < count; ++i) {
        // An empty slot is skipped but still counts, so the other images keep their place in the
        // cycle.
        if (engine::ui::Graphic* image = Images[static_cast<std::size_t>(i)])
            image->color.a = Alpha(i, count, now, SpinDuration, MinAlpha, MaxAlpha);
    }
}

}  // namespace skyrend::ui
