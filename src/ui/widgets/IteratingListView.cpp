/*
 * Steps an index through a list of strings, colours or both and shows the entry it lands on. Init
 * stores the lists and the callback, and the arrow buttons go through Step; both end in
 * SetIterator, which settles the index, tells the owner and then updates the label and graphic.
 */
#include "ui/widgets/IteratingListView.h"

#include <utility>

#include "app/audio/AudioService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::ui {

void IteratingListView::Awake() {
    ZarvoBehaviour::Awake();
    if (NextButton != nullptr)
        _next = NextButton->onClick.Add([this] { MoveNext(); });
    else
        LogError("_nextButton is null!");
    if (PreviousButton != nullptr)
        _previous = PreviousButton->onClick.Add([this] { MovePrevious(); });
    else
        LogError("_previousButton is null!");
    if (TextRef == nullptr) LogError("_text is null!");
}

void IteratingListView::OnDestroy() {
    // The buttons may be destroyed before this view, so each is checked for life before its
    // handler is removed.
    if (NextButton != nullptr && engine::IsAlive(NextButton)) NextButton->onClick.Remove(_next);
    if (PreviousButton != nullptr && engine::IsAlive(PreviousButton))
        PreviousButton->onClick.Remove(_previous);
    ZarvoBehaviour::OnDestroy();
}

int IteratingListView::IteratorCount() const noexcept {
    if (_displayStrings) return static_cast<int>(_displayStrings->size());
    if (_displayColors) return static_cast<int>(_displayColors->size());
    return 0;
}

void IteratingListView::Init(std::optional<std::vector<std::string>> stringsToDisplay,
                             IteratorChangedCallback callback,
                             std::optional<std::vector<engine::Color>> colorsToDisplay) {
    Init(std::move(callback), 0, std::move(stringsToDisplay), std::move(colorsToDisplay));
}

void IteratingListView::Init(IteratorChangedCallback callback, int startingIterator,
                             std::optional<std::vector<std::string>> stringsToDisplay,
                             std::optional<std::vector<engine::Color>> colorsToDisplay) {
    _displayStrings = std::move(stringsToDisplay);
    _displayColors = std::move(colorsToDisplay);
    _iteratorChangedCallback = std::move(callback);
    // The event is not skipped, so the callback already runs once inside Init, with the starting
    // index. The lists are stored first because SetIterator takes its count from them.
    SetIterator(startingIterator, false);
}

void IteratingListView::SetIterator(int newIterator, bool skipEvent) {
    const int count = IteratorCount();
    if (!IsWrapping) {
        _iterator = newIterator;
        // With 3 entries, index 2 switches Next off and index 0 switches Previous off.
        if (NextButton != nullptr) NextButton->SetInteractable(count - 1 != newIterator);
        if (PreviousButton != nullptr) PreviousButton->SetInteractable(newIterator != 0);
    } else {
        // C++ keeps the sign of a negative remainder, so the count is added before the second
        // modulo: with 3 entries, -1 becomes 2 and 3 becomes 0. An empty list gives 0 and avoids
        // dividing by zero.
        _iterator = count < 1 ? 0 : ((newIterator % count) + count) % count;
    }
    if (!skipEvent && _iteratorChangedCallback) _iteratorChangedCallback(_iterator);
    // Tested after the callback, which may itself have moved the index. Without wrapping the index
    // is unchecked, and the two lists can differ in length, so each display tests its own bounds.
    const bool inRange = _iterator >= 0;
    if (inRange && _displayStrings && TextRef != nullptr &&
        static_cast<std::size_t>(_iterator) < _displayStrings->size())
        TextRef->SetText((*_displayStrings)[static_cast<std::size_t>(_iterator)]);
    if (inRange && _displayColors && GraphicRef != nullptr &&
        static_cast<std::size_t>(_iterator) < _displayColors->size())
        GraphicRef->color = (*_displayColors)[static_cast<std::size_t>(_iterator)];
}

void IteratingListView::Step(int by) {
    SetIterator(_iterator + by, false);
    if (AudioService && ArrowButtonPressAudio != nullptr)
        AudioService->Play(ArrowButtonPressAudio, nullptr, false);
}

void IteratingListView::MoveNext() {
    Step(1);
}
void IteratingListView::MovePrevious() {
    Step(-1);
}

void IteratingListView::SetInteractable(bool isInteractable) {
    const int count = IteratorCount();
    // Enabling the picker must not re-enable an arrow at its end of the list: with 3 entries and
    // index 2, Next stays off unless the list wraps.
    const bool next = IsWrapping ? isInteractable : isInteractable && count != _iterator + 1;
    const bool previous = IsWrapping ? isInteractable : isInteractable && _iterator != 0;
    if (NextButton != nullptr) NextButton->SetInteractable(next);
    if (PreviousButton != nullptr) PreviousButton->SetInteractable(previous);
}

}  // namespace skyrend::ui
