#pragma once
// One line of the chat's history: its text in its line colour on a backing plate as wide as the text,
// shown for its display time of the scaled game clock while its timer runs. A line made with no display
// time is made hidden.

#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::hud {

class ChatEntry : public zarvo::ZarvoBehaviour {
public:
    static constexpr float StopTimer = 20.0f;  // the timer of a finished line

    static constexpr float PlatePadding = 8.0f;  // each side of the text

    // Designer references; a line without a plate shows its text alone.
    engine::ui::Text* ChatText = nullptr;
    engine::ui::RectTransform* Plate = nullptr;

    bool Visible() const { return GetGameObject().ActiveInHierarchy(); }
    void Display(bool show) { GetGameObject().SetActive(show); }
    void SetText(std::string text, engine::Color colour, float duration = 0.0f);
    void ResetTimer() {
        _timer = 0.0f;
        _runTimer = false;
    }
    void PauseTimer() { _runTimer = false; }
    void ResumeTimer() { _runTimer = true; }
    void CancelTimer() {
        _runTimer = false;
        _timer = StopTimer;
    }
    float Timer() const { return _timer; }
    float Duration() const { return _duration; }
    bool TimerRunning() const { return _runTimer; }
    // A line carried over from another scene: its timer where it was, shown (and counting) or not.
    void Restore(float timer, bool shown) {
        _timer = timer;
        _runTimer = shown;
        Display(shown);
    }
    // One frame of the line's timer: a line past its display time hides.
    void Advance(float deltaTime);

protected:
    void Update() override;

private:
    void FitPlate();

    float _timer = 0.0f;
    float _duration = 0.0f;
    bool _runTimer = false;
};

}  // namespace skyrend::hud
