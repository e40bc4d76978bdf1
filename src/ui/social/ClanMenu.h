#pragma once
// The clan screen (screen Clan) and its parts. ClanMenu shows the roster of a clan (the one given, or the
// player's own), the join panel for a player of the clan level without a clan, or the locked panel below
// that level. ClanJoin is the join panel: suggested clans, search and create. ClanInfoPanel is the clan's
// summary block (tag, name, code, valor, motto, minimum valor, type); player-typed texts are escaped.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/APIResponse.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/menus/MenuView.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanRules.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class ClanAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class PlayerCache;
class RemoteCache;
struct ClanData;
struct SearchClanData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class ClanRoster;
class ClanTag;
class PressedButton;
class SocialSearchResultsList;
class UiLayouts;

class ClanInfoPanel final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be missing.
    engine::ui::Text* _clanNumber = nullptr;
    engine::ui::Text* _clanName = nullptr;
    engine::ui::Text* _valor = nullptr;
    engine::ui::Text* _description = nullptr;
    engine::ui::Text* _minValor = nullptr;
    engine::ui::Text* _clanType = nullptr;
    ClanTag* _clanTag = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<app::ClanAtlas> ClanAtlas;
    std::shared_ptr<zarvo::ILocalization> Localization;

    void Populate(const data::ClanData& clan);
};

class ClanJoin final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be missing.
    engine::GameObject* _waitingLayout = nullptr;
    SocialSearchResultsList* _suggestedList = nullptr;
    PressedButton* _searchButton = nullptr;
    PressedButton* _createButton = nullptr;
    // Injected; any may be missing (without the remote cache no suggestions come).
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::PlayerCache> PlayerCache;

    void Populate();
    void RefreshText();
    void OnSearchPressed();
    void OnCreatePressed();
    bool HasRetrievedClans() const { return _hasRetrievedClans; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSuggestedClans(const data::APIResponse<data::SearchClanData>& response);
    void OnClanJoined();

    bool _hasRetrievedClans = false;
    bool _subscribed = false;
    std::int32_t _searchContext = 0;
    ClanEditContext _createContext{nullptr};
    std::int32_t _rootContext = 0;
    engine::EventToken _searchToken = 0, _createToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

class ClanMenu final : public MenuView {
public:
    using Layout = ClanRules::Layout;

    // Designer references: without any of them the screen does nothing on entry.
    engine::GameObject* _disabledLayout = nullptr;
    engine::GameObject* _lockedLayout = nullptr;
    engine::GameObject* _joinLayout = nullptr;
    engine::GameObject* _rosterLayout = nullptr;
    ClanJoin* _clanJoin = nullptr;
    // The roster is made from this layout under the roster layout object.
    std::string _rosterTemplate = "ClanRoster";
    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<UiLayouts> Layouts;

    Layout Shown() const { return _layout; }
    ClanRoster* Roster() const { return _roster; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    void Choose(std::int32_t contextClanID);

    ClanRoster* _roster = nullptr;
    engine::EventToken _leftToken = 0;
    Layout _layout = Layout::Disabled;
};

}  // namespace skyrend::ui
