/*
 * Runs the versus menu, where the player ticks modes for the standard playlist or picks the
 * current event. On each transition in, VersusMenu reloads the saved modes, sets the buttons and
 * badge, and then looks up the active and next event by server time. Update keeps the countdown
 * current. Card presses change only the menu's own list; PressStandard and PressEvent write the
 * choice to the player cache and return to the root screen. The free functions find events and
 * build their texts.
 */
#include "ui/home/PlayModeScreens.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/home/HomeWidgets.h"

namespace skyrend::ui {

namespace {

using home::SetShown;
using home::SetText;
using home::Translate;

constexpr const char* PlayersTerm = "leaderboards.players";

void SetInteractable(engine::ui::Button* button, bool interactable) {
    if (engine::IsAlive(button)) button->SetInteractable(interactable);
}

// The first id of a comma-separated list; 0 when it names none.
std::int32_t FirstID(const std::string& list) {
    // Reading stops at the comma, so "3,5" gives 3; an empty list or one that starts with a letter
    // gives 0.
    std::stringstream ids(list);
    std::int32_t id = 0;
    ids >> id;
    return id;
}

}  // namespace

// Takes the first event that is running at `now`. Next is simply the following element, so the
// list has to be in order of time for it to be the coming event.
std::optional<VersusEvents> FindVersusEvents(const std::vector<data::VersusEventData>& events,
                                             std::int64_t now) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The start is inclusive and the end exclusive: with events 100 to 200 and 200 to 300, a
        // time of 200 belongs to the second alone.
        if (events[i].StartDate > now || now >= events[i].EndDate) continue;
        VersusEvents found{events[i], std::nullopt};
        if (i + 1 < events.size()) found.Next = events[i + 1];
        return found;
    }
    return std::nullopt;
}

std::string VersusEventTitle(const data::Playlist& playlist, const data::GameMode& mode,
                             const zarvo::ILocalization* localization) {
    std::string size;
    if (mode.IsTeamBased) {
        // Half the players per side, by integer division: 6 gives "3v3". A mode without teams
        // shows the full number instead, such as "6-" and the translated term.
        const std::string side = std::to_string(playlist.MaxPlayers / 2);
        size = side + "v" + side;
    } else {
        size = std::to_string(playlist.MaxPlayers) + "-" + Translate(localization, PlayersTerm);
    }
    std::string name = Translate(localization, mode.Name);
    // Works byte by byte, with the cast because toupper is undefined for negative values. In the
    // default C locale only a to z change, so accented letters in UTF-8 stay as they are.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return size + " " + name;
}

// The bonus is a fraction: 0.25 gives "+25%", and 0.125 becomes 12.5 and then "+12%".
std::string VersusBonusText(float bonusPercent) {
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const auto percent = static_cast<long>(std::nearbyint(static_cast<double>(bonusPercent) * 100.0));
    return "<sprite name=\"EmojiShards\"> +" + std::to_string(percent) + "%";
}

void VersusMenu::Initialize() {
    // Meant to run once: a second call would add the handlers again, and each card press would
    // then tick and untick its mode. The mode is captured by value because `card` ends with the
    // loop.
    for (const ModeCard& card : _cards)
        if (engine::IsAlive(card.Button))
            _clicks.emplace_back(card.Button,
                                 card.Button->onClick.Add([this, mode = card.Mode] { PressCard(mode); }));
    if (engine::IsAlive(_standardSelect))
        _clicks.emplace_back(_standardSelect, _standardSelect->onClick.Add([this] { PressStandard(); }));
    if (engine::IsAlive(_eventSelect))
        _clicks.emplace_back(_eventSelect, _eventSelect->onClick.Add([this] { PressEvent(); }));
}

void VersusMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    MenuView::OnDestroy();
}

void VersusMenu::OnMenuTransitionIn(const void*) {
    // Read anew on each visit, so ticks that were not confirmed with PressStandard are lost.
    _modesSelected = PlayerCache ? PlayerCache->GetVersusModeSelection() : std::vector<zarvo::GameModeType>{};
    // The badge is judged here against the stored end date before RefreshEvents overwrites it; in
    // the other order a new event would never show its badge.
    RefreshEntries();
    RefreshEvents();
}

void VersusMenu::RefreshEntries() {
    const bool control = CanControl();
    // A missing PartyCount counts as playing alone. FreeForAll is offered only then, the other
    // modes to a party as well.
    const bool solo = !PartyCount || PartyCount() < 2;
    for (const ModeCard& card : _cards) {
        const bool offered = control && (card.Mode != zarvo::GameModeType::FreeForAll || solo);
        SetInteractable(card.Button, offered);
        // Without control no card looks ticked, though _modesSelected keeps its content.
        const bool ticked = control && std::find(_modesSelected.begin(), _modesSelected.end(), card.Mode) !=
                                           _modesSelected.end();
        SetShown(card.Selected, ticked);
    }
    // Needs at least one ticked mode, so PressStandard does not save an empty selection through
    // this button.
    SetInteractable(_standardSelect, control && !_modesSelected.empty());
    SetInteractable(_eventSelect, control);
    if (_newEventsBadge != nullptr) {
        const std::optional<std::int64_t> now = ServerNow ? ServerNow() : std::nullopt;
        // With 1000 stored and a time of 1500 the badge shows; once RefreshEvents has stored an
        // end of 2000, it stays hidden until the time passes 2000. Without a server time it is
        // hidden.
        SetShown(_newEventsBadge, now && *now > engine::PlayerPrefs::GetInt(LastEventEndDateSeenKey, 0));
    }
}

void VersusMenu::RefreshEvents() {
    const std::optional<std::int64_t> now = ServerNow ? ServerNow() : std::nullopt;
    if (!now || !Data) return;
    if (const std::optional<VersusEvents> found = FindVersusEvents(Data->Events(), *now)) {
        _activeVersusEvent = found->Active;
        if (found->Next) _nextVersusEvent = found->Next;
    }
    if (!_activeVersusEvent) return;
    engine::PlayerPrefs::SetInt(LastEventEndDateSeenKey, _activeVersusEvent->EndDate);
    engine::PlayerPrefs::Save();
    const auto card = [this](const data::VersusEventData& event) -> std::shared_ptr<const data::Playlist> {
        return Data->GetPlaylist(event.PlaylistID);
    };
    if (const auto playlist = card(*_activeVersusEvent)) {
        // Only the first mode of the playlist names the event; if that mode is unknown, the title
        // keeps its earlier text.
        if (const auto mode = Data->GetGameMode(FirstID(playlist->GameModeList)))
            SetText(_activeEventTitle, VersusEventTitle(*playlist, *mode, Localization.get()));
        const auto mutator = Data->GetMutator(_activeVersusEvent->MutatorID);
        SetShown(_activeEventMutatorObject, mutator != nullptr);
        if (mutator) SetText(_activeEventMutatorText, Translate(Localization.get(), mutator->Name));
        SetShown(_activeEventRewardBlock, playlist->BonusPercent > 0.0f);
        if (playlist->BonusPercent > 0.0f)
            SetText(_activeEventRewardText, VersusBonusText(playlist->BonusPercent));
    }
    if (_nextVersusEvent)
        if (const auto playlist = card(*_nextVersusEvent))
            if (const auto mode = Data->GetGameMode(FirstID(playlist->GameModeList)))
                SetText(_nextEventTitle, VersusEventTitle(*playlist, *mode, Localization.get()));
}

void VersusMenu::Update() {
    if (!_activeVersusEvent || !InView()) return;
    const std::optional<std::int64_t> now = ServerNow ? ServerNow() : std::nullopt;
    if (!now) return;
    // The timer beside the next event counts down to the end of the active one, not to the next
    // event's own start.
    const std::int64_t left = _activeVersusEvent->EndDate - *now;
    // Update runs each frame, but the text is rebuilt only when the remaining time has changed.
    if (left == _lastDisplayedTime) return;
    _lastDisplayedTime = left;
    if (Localization)
        SetText(_nextEventTimerText,
                zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(left), *Localization));
}

void VersusMenu::PressCard(zarvo::GameModeType mode) {
    const auto found = std::find(_modesSelected.begin(), _modesSelected.end(), mode);
    if (found != _modesSelected.end())
        _modesSelected.erase(found);
    else
        _modesSelected.push_back(mode);
    // Brings the tick marks and the standard button in line with the changed list; nothing is
    // saved yet.
    RefreshEntries();
}

void VersusMenu::PressStandard() {
    if (PlayerCache) {
        PlayerCache->SavePlayModeSelection(data::PlayModeType::Versus);
        PlayerCache->SaveVersusModeSelection(_modesSelected);
        PlayerCache->SaveVersusPlaylistSelection(StandardPlaylistID);
    }
    Done();
}

void VersusMenu::PressEvent() {
    if (PlayerCache) {
        PlayerCache->SavePlayModeSelection(data::PlayModeType::Versus);
        // The ticked modes are not saved on this path. Playlist 0 is stored when no active event
        // is known.
        PlayerCache->SaveVersusPlaylistSelection(_activeVersusEvent ? _activeVersusEvent->PlaylistID : 0);
    }
    Done();
}

void VersusMenu::Done() {
    // The choice is already saved at this point; without the signal the menu merely stays open.
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Back, nullptr);
}

}  // namespace skyrend::ui
