#pragma once
// The rename screen (screen NameChange), opened with a NameChangeContext: the player's alias (free once,
// then for paragon), sent from the screen; or the clan's name, checked here (paragon first, then 5 to 20
// characters). NameChangeButton opens it for the player from the profile screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/webservices/APIResponse.h"
#include "engine/Event.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/menus/MenuView.h"
#include "ui/overlays/MenuToast.h"
#include "ui/social/ClanNameChange.h"
#include "ui/social/SocialRules.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct ClanData;
struct UserEditAliasData;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class PressedButton;
class SpinnerTarget;

struct NameChangeContext {
    SocialMenuContext Context = SocialMenuContext::None;
    std::shared_ptr<data::ClanData> Clan;
};

class NameChangeMenu final : public MenuView {
public:
    // Designer references; any may be missing.
    engine::ui::Text* _header = nullptr;
    engine::GameObject* _instruction = nullptr;
    engine::ui::InputField* _nameField = nullptr;
    PressedButton* _confirmButton = nullptr;
    SpinnerTarget* _confirmSpinner = nullptr;
    engine::ui::Text* _priceLabel = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> BusySpinner;
    // Opens the clan rename's confirmation pop-up with the checked name.
    std::function<void(const ClanNameChangeConfirmContext&)> OpenClanNameConfirmation;

    SocialMenuContext Kind() const { return _kind; }
    void OnConfirmButtonPressed();
    void OnAliasChanged(const data::APIResponse<data::UserEditAliasData>& response);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    std::string Translate(const std::string& key) const;
    void Toasted(const std::string& key) const;
    std::int32_t AliasCost() const;
    std::int32_t ClanCost() const;

    SocialMenuContext _kind = SocialMenuContext::None;
    std::shared_ptr<data::ClanData> _clan;
    engine::EventToken _confirmToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

// On an engine Button: opens the rename screen for the player's alias.
class NameChangeButton final : public MenuButtonPress {
public:
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;  // injected

protected:
    void OnPressed() override;

private:
    NameChangeContext _context{SocialMenuContext::Player, nullptr};
};

}  // namespace skyrend::ui
