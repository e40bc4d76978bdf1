#pragma once
// Creating a clan and editing one's own (screen ClanEdit). A ClanEditContext carries the clan as it was
// and the working copy that this screen and its two sub-screens (the tag editor and the rename screen)
// edit in place; nothing is sent before confirm but the tag and the name, which those sub-screens buy at
// once. ClanPicker is the previous/next picker the screens choose the type, the minimum valor, the symbol
// and the colours with.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuView.h"
#include "ui/social/ClanFeedback.h"
#include "ui/social/NameChangeMenu.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class ClanAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
class PlayerCache;
class RemoteCache;
struct ClanData;
struct ClanEditData;
struct CreateClanData;
struct RemoteClanData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
}  // namespace zarvo

namespace skyrend::ui {

class ClanTag;
class PressedButton;
class SpinnerTarget;

struct ClanEditContext {
    explicit ClanEditContext(std::shared_ptr<data::ClanData> inputClan) : InputClan(std::move(inputClan)) {}
    std::shared_ptr<data::ClanData> InputClan;    // none for a new clan
    std::shared_ptr<data::ClanData> WorkingClan;  // made by the edit screen on first entry
    bool IsNewClan() const { return InputClan == nullptr; }
};

class ClanPicker final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be missing.
    PressedButton* _previous = nullptr;
    PressedButton* _next = nullptr;
    engine::ui::Text* _label = nullptr;
    engine::ui::Image* _image = nullptr;
    engine::GameObject* _highlight = nullptr;

    // The new position after a press; a press also focuses the picker.
    std::function<void(std::size_t)> Changed;
    std::function<void()> Focused;

    void SetOptions(std::vector<std::string> texts);
    void SetOptions(std::vector<std::shared_ptr<engine::Sprite>> sprites);
    void SetOptions(std::vector<engine::Color> colours);
    // Shows a position without reporting it.
    void SetIndex(std::size_t index);
    void SetHighlighted(bool highlighted);
    void Step(int delta);
    std::size_t Index() const { return _index; }
    std::size_t Count() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Draw();

    std::vector<std::string> _texts;
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
    std::vector<engine::Color> _colours;
    std::size_t _index = 0;
    engine::EventToken _previousToken = 0, _nextToken = 0;
};

class ClanEditMenu final : public MenuView {
public:
    // Designer references; any may be missing.
    engine::ui::Text* _header = nullptr;
    engine::ui::InputField* _createNameInput = nullptr;
    engine::GameObject* _editNameContainer = nullptr;
    engine::ui::Text* _editNameLabel = nullptr;
    PressedButton* _changeNameButton = nullptr;
    engine::ui::InputField* _mottoInput = nullptr;
    ClanTag* _tagPreview = nullptr;
    PressedButton* _tagCustomizeButton = nullptr;
    ClanPicker* _clanTypePicker = nullptr;
    ClanPicker* _valorPicker = nullptr;
    PressedButton* _confirmButton = nullptr;
    SpinnerTarget* _confirmSpinner = nullptr;
    engine::ui::Text* _priceLabel = nullptr;
    std::function<void()> _createClanSound;
    std::function<void()> _buttonSound;
    // Injected; any may be missing (without the remote cache confirm shows a failed call's message).
    std::shared_ptr<app::ClanAtlas> ClanAtlas;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::IDataService> DataService;
    ClanFeedback Feedback;
    // The currency widget's refresh after a purchase.
    std::function<void()> RefreshCurrency;
    std::mt19937 Random{std::random_device{}()};

    ClanEditContext* Context() const { return _context; }
    bool CreateLayout() const { return _createLayout; }
    void Populate();
    void RandomizeClanTag();
    void RefreshClanTag();
    void RefreshConfirmButtonInteractability();
    bool ValidateClan();
    void OnConfirmPressed();
    void OnNameChangePressed();
    void OnTagCustomizePressed();
    void OnCreateNameEdited(const std::string& text);
    void OnMottoEdited(const std::string& text);
    void OnClanTypeChanged(std::size_t index);
    void OnMinValorChanged(std::size_t index);
    void OnClanCreated(const data::APIResponse<data::CreateClanData>& response);
    void OnClanEdited(const data::APIResponse<data::ClanEditData>& response);
    void OnOpenClanRoster(std::int32_t clanID);
    void OnFullClanReceived(const std::shared_ptr<data::RemoteClanData>& data);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    void Sound(const std::function<void()>& sound) const {
        if (sound) sound();
    }

    ClanEditContext* _context = nullptr;
    bool _createLayout = false;
    std::vector<std::string> _valorTexts;
    std::vector<std::string> _typeTexts;
    NameChangeContext _nameChangeContext;
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    engine::EventToken _nameToken = 0, _mottoToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
