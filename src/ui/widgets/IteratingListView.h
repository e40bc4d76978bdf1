#pragma once
// The menus' previous/next picker: a label (and optionally a tinted graphic) showing one entry of a list,
// stepped by a previous and a next button. Without wrapping the index is stored as given and the buttons
// are switched off at the ends; with wrapping it runs round both ends and the buttons stay as they are.
// The owner's callback hears each new index before the label changes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Button;
class Graphic;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app

namespace skyrend::ui {

class IteratingListView : public zarvo::ZarvoBehaviour {
public:
    using IteratorChangedCallback = std::function<void(int newIterator)>;

    // Designer data.
    engine::ui::Button* NextButton = nullptr;
    engine::ui::Button* PreviousButton = nullptr;
    engine::ui::Text* TextRef = nullptr;
    engine::ui::Graphic* GraphicRef = nullptr;
    bool IsWrapping = false;
    const app::AudioEvent* ArrowButtonPressAudio = nullptr;
    std::shared_ptr<app::AudioService> AudioService;

    int Iterator() const noexcept { return _iterator; }
    // The number of strings when there are strings, else of colours, else 0.
    int IteratorCount() const noexcept;

    void Init(std::optional<std::vector<std::string>> stringsToDisplay, IteratorChangedCallback callback,
              std::optional<std::vector<engine::Color>> colorsToDisplay = std::nullopt);
    void Init(IteratorChangedCallback callback, int startingIterator,
              std::optional<std::vector<std::string>> stringsToDisplay,
              std::optional<std::vector<engine::Color>> colorsToDisplay = std::nullopt);
    virtual void SetIterator(int newIterator, bool skipEvent);
    void MoveNext();
    void MovePrevious();
    void SetInteractable(bool isInteractable);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Step(int by);

    std::optional<std::vector<std::string>> _displayStrings;
    std::optional<std::vector<engine::Color>> _displayColors;
    int _iterator = 0;
    IteratorChangedCallback _iteratorChangedCallback;
    engine::EventToken _next = 0;
    engine::EventToken _previous = 0;
};

}  // namespace skyrend::ui
