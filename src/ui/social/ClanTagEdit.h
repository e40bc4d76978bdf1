#pragma once
// The clan tag editor (screen ClanTagEdit), opened from the clan edit screen with its ClanEditContext: the
// tag's letters, symbol and two colours. For an existing clan the change is bought with gold at once; for
// a clan being created it is only written into the working clan. Typed letters are upper-cased and the
// markup brackets dropped, so a tag never carries markup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "data/webservices/SocialReplies.h"
#include "engine/Event.h"
#include "ui/menus/MenuView.h"
#include "ui/social/ClanFeedback.h"
#include "ui/social/ClanRules.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class ClanAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct ClanData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
}  // namespace zarvo

namespace skyrend::ui {

class ClanPicker;
class ClanTag;
class PressedButton;
class SpinnerTarget;
struct ClanEditContext;

class ClanTagEditMenu final : public MenuView {
public:
    // Designer references; any may be missing.
    ClanTag* _preview = nullptr;
    PressedButton* _confirmButton = nullptr;
    ClanPicker* _symbolCarousel = nullptr;
    ClanPicker* _primaryCarousel = nullptr;
    ClanPicker* _secondaryCarousel = nullptr;
    engine::GameObject* _primaryStrikethrough = nullptr;
    engine::GameObject* _secondaryStrikethrough = nullptr;
    engine::ui::InputField* _tagInput = nullptr;
    engine::ui::Text* _costLabel = nullptr;
    SpinnerTarget* _confirmSpinner = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<app::ClanAtlas> ClanAtlas;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    ClanFeedback Feedback;

    const ClanRules::TagChoice& Choice() const { return _choice; }
    void Populate();
    void RefreshClanTag();
    void RefreshStrikethrough();
    void OnConfirmPressed();
    void ChangeClanTag();
    void OnPurchaseConfirmed(const data::APIResponse<data::responses::EditClanTagData>& response);
    void OnSymbolChanged(std::size_t index);
    void OnPrimaryColorChanged(std::size_t index);
    void OnSecondaryColorChanged(std::size_t index);
    void OnTagTextChanged(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Initialize() override;
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    std::string InputText() const;
    void Focus(ClanPicker* focused) const;

    ClanEditContext* _context = nullptr;
    bool _isNewClan = false;
    ClanRules::TagChoice _choice;
    ClanRules::TagChoice _opening;
    bool _initialized = false;
    engine::EventToken _confirmToken = 0, _textToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
