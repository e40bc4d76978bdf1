#pragma once
// Finding players and clans by name, and the lists that show search hits and rankings.
//
// SocialSearchQuery (engine-free) runs a search: the checks on the typed text, the backend call (players
// through the API client, clans through the remote cache) and the answer's outcome. A player name is
// remembered as the last search only once its answer succeeded, so a failed search can be sent again;
// the same name is not sent twice while one is on its way or after it was answered.
//
// SocialSearchResultsList shows one of four lists (players, clans, survival and game-mode rankings) of rows
// made from their layouts and kept for reuse, every row numbered by its place, the first three marked, with
// a pinned row for the local player or clan. SocialSearch is the search panel (field, button, empty view)
// and SocialSearchMenu the search screen (SocialSearch) that hosts one panel and starts it for players or
// clans by its context.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuView.h"
#include "ui/overlays/MenuToast.h"
#include "ui/social/SocialRules.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class RemoteCache;
struct ClanData;
struct GameModeRankingData;
struct ProfileData;
struct SearchClanData;
struct SearchUserData;
struct SurvivalRankingData;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class SocialClanListEntry;
class SocialGameModeListEntry;
class SocialPlayerListEntry;
class SocialSurvivalListEntry;
class SpinnerTarget;
class UiLayouts;
class PressedButton;

class SocialSearchQuery {
public:
    using Users = std::vector<std::shared_ptr<data::SearchUserData>>;
    using Clans = std::vector<std::shared_ptr<data::ClanData>>;

    // Any may be missing; without a backend a search answers as a failed call.
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<zarvo::ILocalization> Localization;

    // A successful answer with hits.
    std::function<void(const Users&)> PlayersFound;
    std::function<void(const Clans&)> ClansFound;
    // A successful answer without hits, or a 404.
    std::function<void()> NothingFound;

    SocialSearchQuery() = default;
    SocialSearchQuery(const SocialSearchQuery&) = delete;
    SocialSearchQuery& operator=(const SocialSearchQuery&) = delete;

    // True when the kind changed (the panel then clears what it shows); the last search is forgotten.
    bool SetKind(SocialMenuContext kind);
    SocialMenuContext Kind() const { return _kind; }
    const std::string& LastSearch() const { return _lastSearch; }
    bool Waiting() const { return _waiting.has_value(); }

    // Runs the checks and sends the search; false when nothing at all happened (the same player name again),
    // so that the panel plays no sound.
    bool Search(const std::string& text);

private:
    void Toasted(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void OnPlayers(const std::string& text, const data::APIResponse<Users>& response);
    void OnClans(const data::APIResponse<data::SearchClanData>& response);
    void OnFailure(int status);

    SocialMenuContext _kind = SocialMenuContext::None;
    std::string _lastSearch;
    std::optional<std::string> _waiting;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

class SocialSearchResultsList final : public zarvo::ZarvoBehaviour {
public:
    // Designer data.
    bool ShowLeaderboardRankings = false;
    engine::Transform* PinnedParent = nullptr;
    engine::Transform* PlayerList = nullptr;
    engine::Transform* ClanList = nullptr;
    engine::Transform* SurvivalList = nullptr;
    engine::Transform* GameModeList = nullptr;
    std::string PlayerRowLayout = "SocialPlayerEntry";
    std::string ClanRowLayout = "SocialClanEntry";
    std::string SurvivalRowLayout = "LeaderboardSurvivalEntry";
    std::string GameModeRowLayout = "LeaderboardGameModeEntry";
    // Injected; any may be missing.
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<IMenuToast> Message;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // The busy spinner over a row (off whatever the target).
    std::function<void(bool spinning, SpinnerTarget* target)> BusySpinner;

    void SetPlayerListActive();
    void SetClanListActive();
    void SetSurvivalListActive();
    void SetGameModeListActive();
    void ClearAll();
    void Populate(std::vector<std::shared_ptr<data::ClanData>> clans);
    void Populate(const std::vector<std::shared_ptr<data::SearchUserData>>& users);
    void Populate(std::vector<std::shared_ptr<data::ProfileData>> users);
    void Populate(std::vector<std::shared_ptr<data::SurvivalRankingData>> rankings);
    void Populate(std::vector<data::GameModeRankingData> rankings);
    bool HasContents() const { return _hasContents; }

    // The rows in use of each list, in order; the pinned rows.
    std::vector<SocialPlayerListEntry*> PlayerRows() const;
    std::vector<SocialClanListEntry*> ClanRows() const;
    std::vector<SocialSurvivalListEntry*> SurvivalRows() const;
    std::vector<SocialGameModeListEntry*> GameModeRows() const;
    SocialPlayerListEntry* PinnedPlayer() const { return _pinnedPlayer; }
    SocialClanListEntry* PinnedClan() const { return _pinnedClan; }

    // A press on a player or game-mode row: the profile opens, fetched first when nothing is cached.
    void OpenProfile(std::int32_t userID, SpinnerTarget* target);
    void OpenClan(const std::shared_ptr<data::ClanData>& clan);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Row>
    void HideFrom(std::vector<Row*>& rows, std::size_t count);
    template <class Row>
    static std::vector<Row*> InUse(const std::vector<Row*>& rows, std::size_t count);
    void ShowOnly(engine::Transform* list);
    void FillPlayer(SocialPlayerListEntry& row, const std::shared_ptr<data::ProfileData>& profile,
                    std::int32_t place, bool pinned);
    void FillClan(SocialClanListEntry& row, const std::shared_ptr<data::ClanData>& clan, std::int32_t place,
                  bool pinned);
    void FillPlayers(std::vector<std::shared_ptr<data::ProfileData>> users);
    std::int32_t LocalUserID() const;
    std::int32_t LocalClanID() const;
    std::string Translate(const std::string& key) const;

    std::vector<std::shared_ptr<data::ProfileData>> _users;
    std::vector<std::shared_ptr<data::ClanData>> _clans;
    std::vector<SocialPlayerListEntry*> _playerRows;
    std::vector<SocialClanListEntry*> _clanRows;
    std::vector<SocialSurvivalListEntry*> _survivalRows;
    std::vector<SocialGameModeListEntry*> _gameModeRows;
    std::size_t _playerCount = 0, _clanCount = 0, _survivalCount = 0, _gameModeCount = 0;
    SocialPlayerListEntry* _pinnedPlayer = nullptr;
    SocialClanListEntry* _pinnedClan = nullptr;
    engine::Transform* _active = nullptr;
    bool _hasContents = false;
    bool _pinnedPlayerFilled = false, _pinnedClanFilled = false;
    std::int32_t _profileContext = 0;
    std::int32_t _clanContext = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

class SocialSearch final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* EnterTextTerm = "social.entertext";

    // Designer references; any may be missing.
    SocialSearchResultsList* Results = nullptr;
    engine::ui::InputField* Input = nullptr;
    PressedButton* SearchButton = nullptr;
    engine::GameObject* PlayerListView = nullptr;
    engine::GameObject* ClanListView = nullptr;
    engine::GameObject* EmptyView = nullptr;
    engine::ui::Text* EmptyText = nullptr;
    engine::ui::Text* HeaderText = nullptr;
    std::function<void()> _buttonSound;
    // Injected; any may be missing.
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<IMenuToast> Message;
    std::shared_ptr<zarvo::ILocalization> Localization;

    void Init(SocialMenuContext kind);
    // Searches (and the result list's look-ups) go to this cache and client from now on.
    void UseBackend(std::shared_ptr<data::RemoteCache> remoteCache,
                    std::shared_ptr<data::ClientAPIService> api);
    void OnTextChanged(const std::string& text);
    void OnSearchPressed();
    const SocialSearchQuery& Query() const { return _query; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key) const;
    void ShowEmpty();
    void ShowList();

    SocialSearchQuery _query;
    engine::EventToken _buttonToken = 0, _textToken = 0;
};

class SocialSearchMenu final : public MenuView {
public:
    SocialSearch* _panel = nullptr;

    SocialSearch* Panel() const { return _panel; }

protected:
    void OnMenuTransitionIn(const void* menuContext) override;
};

}  // namespace skyrend::ui
