#pragma once
// The play-mode choices behind the play-mode screen: the versus screen (VersusMenu, screen VersusMode)
// with its four mode cards, the standard playlist and the running versus event with its shard bonus and
// countdown. A choice is stored in the player cache and the menus go back to the home screen, whose play
// button acts on it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/NewsData.h"
#include "foundation/util/GameEnums.h"
#include "ui/menus/MenuView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class IDataService;
class PlayerCache;
struct GameMode;
struct Playlist;
}  // namespace skyrend::data

namespace skyrend::ui {

// The running versus event and the one listed after it.
struct VersusEvents {
    std::optional<data::VersusEventData> Active;
    std::optional<data::VersusEventData> Next;
};

// The first event with StartDate <= now < EndDate and the element after it, if any; none without a match.
std::optional<VersusEvents> FindVersusEvents(const std::vector<data::VersusEventData>& events,
                                             std::int64_t now);
// An event card's title: "4v4 TEAM DEATHMATCH" for a team mode (half the players a side), "8-Players
// FREE FOR ALL" otherwise (the mode's translated name in upper case).
std::string VersusEventTitle(const data::Playlist& playlist, const data::GameMode& mode,
                             const zarvo::ILocalization* localization);
// The shard bonus: the shard sprite, " +" and the percentage rounded half to even, then "%".
std::string VersusBonusText(float bonusPercent);

class VersusMenu : public MenuView {
public:
    static constexpr const char* LastEventEndDateSeenKey = "LastEventEndDateSeen";
    static constexpr std::int32_t StandardPlaylistID = 3;

    // One mode card: its button and the mark shown while it is ticked.
    struct ModeCard {
        zarvo::GameModeType Mode = zarvo::GameModeType::Invalid;
        engine::ui::Button* Button = nullptr;
        engine::GameObject* Selected = nullptr;
    };

    // Designer references (cards in the order team deathmatch, fuel frenzy, battle ball, free for all).
    std::vector<ModeCard> _cards;
    engine::ui::Button* _standardSelect = nullptr;
    engine::ui::Button* _eventSelect = nullptr;
    engine::ui::Text* _activeEventTitle = nullptr;
    engine::GameObject* _activeEventMutatorObject = nullptr;
    engine::ui::Text* _activeEventMutatorText = nullptr;
    engine::GameObject* _activeEventRewardBlock = nullptr;
    engine::ui::Text* _activeEventRewardText = nullptr;
    engine::ui::Text* _nextEventTimerText = nullptr;
    engine::ui::Text* _nextEventTitle = nullptr;
    engine::GameObject* _newEventsBadge = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    // The server's Unix seconds; none while its clock is unknown.
    std::function<std::optional<std::int64_t>()> ServerNow;
    // The squad: whether the local player may choose, and its size.
    std::function<bool()> CanControlPlayMode;
    std::function<std::int32_t()> PartyCount;

    const std::vector<zarvo::GameModeType>& ModesSelected() const { return _modesSelected; }

    // The screen's handlers (its buttons call them).
    void PressCard(zarvo::GameModeType mode);
    void PressStandard();
    void PressEvent();

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshEntries();
    void RefreshEvents();
    bool CanControl() const { return !CanControlPlayMode || CanControlPlayMode(); }
    void Done();

    std::vector<zarvo::GameModeType> _modesSelected;
    std::optional<data::VersusEventData> _activeVersusEvent;
    std::optional<data::VersusEventData> _nextVersusEvent;
    std::int64_t _lastDisplayedTime = 0;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

}  // namespace skyrend::ui
