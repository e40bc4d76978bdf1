/*
 * Puts a finished match on a podium, waits for its pilots to load, then times the move to the next
 * screen. OnMenuTransitionIn gets the match and hands it to ShowPodium, which has BuildPodium pick
 * the entries, FillSlot write their labels and each slot's view load its pilot. The last load
 * leads to AllAvatarsLoaded, which announces the assets and waits for the loading-screen signal
 * that starts the intro. Update meanwhile counts the showcase time and asks for the rewards
 * screen. A visit number, raised on the way in and out, ties each load callback to the visit that
 * started it.
 */
#include "ui/rewards/EndOfRoundShowcase.h"

#include <algorithm>
#include <utility>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "localization/texts/TermPicks.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

namespace {

using game::GameTeam;
using zarvo::GameModeType;

// Without a localization the key itself is returned and the parameters are dropped, so labels
// still get some text.
std::string Translate(const zarvo::ILocalization* localization, std::string_view key,
                      const std::vector<std::string>& parameters = {}) {
    return localization != nullptr ? localization->Translate(key, parameters) : std::string(key);
}

void SetLabel(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// Works from its arguments alone and touches no screen state. Entries hold copies of the players,
// so the podium stays valid after the match is gone.
Podium BuildPodium(const FinishedMatch& match, std::size_t slots, const zarvo::ILocalization* localization) {
    Podium podium;
    const bool ffa = match.ModeType == GameModeType::FreeForAll;
    podium.TeamMode = match.IsTeamBased;

    GameTeam shown = podium.TeamMode ? match.WinningTeam : GameTeam::None;
    if (match.IsTied) {
        // A tie shows the local player's team, which also makes Blue true below.
        shown = match.LocalTeam;
        podium.Header = Translate(localization, "general.tied");
    } else {
        podium.Header = Translate(localization, match.IsSurvival ? "survival.title" : "showcase.winner");
    }
    // Blue means the shown side counts as the local player's own. If Team1 wins and the local
    // player is on Team2 it is false; free-for-all and survival force it true.
    podium.Blue = shown == match.LocalTeam || ffa || match.IsSurvival;
    if (match.IsSurvival)
        podium.TeamLabel = Translate(localization, "survival.wavessurvived", {std::to_string(match.Wave)});
    else
        podium.TeamLabel = Translate(
            localization, shown == GameTeam::Team1 ? "scoreboard.alphateam" : "scoreboard.bravoteam");

    // Pointers into match.Players, used for sorting without copying; they live only as long as
    // this call.
    std::vector<const FinishedPlayer*> candidates;
    if (podium.TeamMode) {
        // A team match with no winning team and no tie falls back to Team1, so the podium still
        // has a side to draw from.
        const GameTeam team = shown == GameTeam::None ? GameTeam::Team1 : shown;
        for (const FinishedPlayer& player : match.Players)
            if (player.Team == team) candidates.push_back(&player);
        podium.Wanted = candidates.size();
    } else {
        for (const FinishedPlayer& player : match.Players) candidates.push_back(&player);
        // Without teams only the better half is wanted, rounded down: 7 players give 3, and a
        // single player gives 0.
        podium.Wanted = candidates.size() / 2;
    }
    // Free-for-all ranks by kills, the other modes by score. The stable sort keeps players with
    // equal values in the match's list order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [ffa](const FinishedPlayer* a, const FinishedPlayer* b) {
                         return ffa ? a->Kills > b->Kills : a->Score > b->Score;
                     });
    // Taken before the cap below, so the top player is named even when no slot gets filled.
    if (!candidates.empty()) podium.NonTeamLabel = candidates.front()->Name;

    // With 6 players outside a team match and 2 slots, Wanted is 3 but only 2 entries are made.
    // Wanted keeps the uncapped number so the caller can report the gap.
    const std::size_t filled = std::min({podium.Wanted, slots, candidates.size()});
    const std::string killsTerm = Translate(localization, ffa ? "scoreboard.kills" : "scoreboard.score");
    for (std::size_t j = 0; j < filled; ++j) {
        const FinishedPlayer& player = *candidates[j];
        PodiumEntry entry;
        entry.Player = player;
        // Places follow the sorted position, so two players with equal scores still get different
        // places, such as 1 and 2.
        entry.Place = static_cast<std::int32_t>(j) + 1;
        entry.LocalName = player.IsOwner;
        entry.ScoreLine = killsTerm + ": " + std::to_string(ffa ? player.Kills : player.Score);
        const std::string placement =
            std::to_string(entry.Place) +
            Translate(localization, localization::TermPicks::OrdinalKey(entry.Place));
        // Beyond the first slot, placement and score backing appear only outside team matches. In
        // a team match the first slot reads as MVP, and a tie hides that banner altogether.
        if (j >= 1) {
            entry.ShowPlacement = entry.ShowScorebacking = !podium.TeamMode;
            entry.PlacementText = placement;
        } else if (podium.TeamMode) {
            entry.HidePlacementParent = match.IsTied;
            entry.PlacementText = Translate(localization, "showcase.mvp");
        } else {
            entry.PlacementText = placement;
        }
        // In a team match the whole podium shares one colour side; otherwise only the local
        // player's line gets the team-1 colour.
        entry.Team1Score = podium.TeamMode ? podium.Blue : player.IsOwner;
        podium.Entries.push_back(std::move(entry));
    }
    return podium;
}

void EndOfRoundShowcaseMenu::OnMenuTransitionIn(const void*) {
    if (EndRoundChat* chat = Chat()) chat->Show(true);
    // From here on, callbacks of loads started in an earlier visit no longer match and are
    // ignored.
    ++_visit;
    _awaitingRewards = false;
    _updateTime = true;
    _showcaseElapsedTime = 0.0f;
    _loadedAvatarCount = 0;
    _playersToLoad = 0;

    // The recorded match wins; the client is read only when there is none, and presence then tells
    // the log below which piece was absent.
    std::optional<FinishedMatch> match = Record ? Record->Match : std::nullopt;
    MatchPresence presence;
    if (!match) match = ReadMatch(Client.get(), presence);
    if (match) {
        ShowPodium(*match);
        return;
    }
    // The log asks "null?", so a present object answers "False".
    const auto flag = [](bool present) { return present ? std::string("False") : std::string("True"); };
    LogError(
        "SkyrendClientService null? {0} GameInstance null? {1} GameMode null? {2} LocalPlayer null? {3} "
        "Players null? {4}",
        flag(presence.ClientService), flag(presence.GameInstance), flag(presence.GameMode),
        flag(presence.LocalPlayer), flag(presence.Players));
    // The two arrays may differ in length, so the loop runs to the longer one and checks each
    // index separately.
    for (std::size_t i = 0; i < std::max(_showcaseObjects.size(), _placementInfo.size()); ++i) {
        if (i < _showcaseObjects.size() && _showcaseObjects[i] != nullptr) _showcaseObjects[i]->Hide();
        if (i < _placementInfo.size()) SetShown(_placementInfo[i].Root, false);
    }
    // Starts the clock at 10, past the default showcase time of 6, so with that default the next
    // Update asks for the rewards screen instead of holding an empty podium.
    _showcaseElapsedTime = MissingMatchElapsed;
    AllAvatarsLoaded();
}

void EndOfRoundShowcaseMenu::ShowPodium(const FinishedMatch& match) {
    // The shorter array sets the cap, so an entry's index is valid in both _showcaseObjects and
    // _placementInfo.
    const std::size_t slots = std::min(_showcaseObjects.size(), _placementInfo.size());
    // Emojis left from an earlier showing go back to the pool before the bubbles are set up for
    // new players.
    TakeBackEmojis();
    // User id 0 marks a bubble without a player. FillSlot then sets the real ids, so unused slots
    // keep no sender from an earlier match.
    for (const PlacementInfo& info : _placementInfo)
        if (info.ChatBubble != nullptr) info.ChatBubble->InitBubble(0);
    const Podium podium = BuildPodium(match, slots, Localization.get());
    if (podium.Wanted > podium.Entries.size())
        LogWarning("Showcase: {0} pilots wanted, {1} slots filled", podium.Wanted, podium.Entries.size());
    if (_teamGameText != nullptr) _teamGameText->GetGameObject().SetActive(podium.TeamMode);
    if (_nonTeamGameText != nullptr) _nonTeamGameText->GetGameObject().SetActive(!podium.TeamMode);
    SetLabel(_headerText, podium.Header);
    SetLabel(_teamGameText, podium.TeamLabel);
    SetLabel(_nonTeamGameText, podium.NonTeamLabel);
    if (_showcaseAnimator != nullptr) _showcaseAnimator->SetBool("Blue", podium.Blue);

    // Every pilot is counted before the first load starts: a pilot already shown answers at once.
    std::vector<std::size_t> loads;
    for (std::size_t j = 0; j < podium.Entries.size(); ++j) {
        // Labels are filled before the pilot is checked, so a player whose avatar can't be shown
        // still has name, score and badge.
        FillSlot(j, podium.Entries[j], podium.Blue, podium.TeamMode);
        MenuAvatarShowcase* view = _showcaseObjects[j];
        if (view == nullptr) {
            LogError("ShowcaseObject null for index: {0}", j);
            continue;
        }
        if (!view->Pilots || !view->Pilots->HasAvatar(podium.Entries[j].Player.AvatarID)) {
            LogWarning("Showcase: no pilot to show for avatar {0}", podium.Entries[j].Player.AvatarID);
            view->Hide();
            continue;
        }
        loads.push_back(j);
    }
    // Hides what lies past the last entry: with 3 entries and 5 slots, indexes 3 and 4.
    for (std::size_t j = podium.Entries.size(); j < std::max(_showcaseObjects.size(), _placementInfo.size());
         ++j) {
        if (j < _showcaseObjects.size() && _showcaseObjects[j] != nullptr) _showcaseObjects[j]->Hide();
        if (j < _placementInfo.size()) SetShown(_placementInfo[j].Root, false);
    }

    if (UI3DAnimator != nullptr) UI3DAnimator->SetTrigger("PilotShowcase");
    if (EndRoundActiveSignal) EndRoundActiveSignal->Fire();

    // Must be set before any load starts, because a callback may run inside SetAvatarAndWeapon.
    // With three loads the count goes 1, 2, 3 and only the third equals the total; counting up
    // inside the loop could match at 1.
    _playersToLoad = static_cast<int>(loads.size());
    if (loads.empty()) {
        AllAvatarsLoaded();
        return;
    }
    // Loads can finish after the screen is destroyed, so the callback holds a reference that it
    // checks rather than a bare this.
    const engine::ObjectRef<EndOfRoundShowcaseMenu> self(this);
    for (const std::size_t j : loads) {
        const FinishedPlayer& player = podium.Entries[j].Player;
        MenuAvatarShowcase* view = _showcaseObjects[j];
        view->Show();
        // A weapon id of 0 or below is passed on as -1.
        view->SetAvatarAndWeapon(
            player.AvatarID, player.WeaponID > 0 ? player.WeaponID : -1,
            [self, visit = _visit](MenuAvatar& avatar) {
                EndOfRoundShowcaseMenu* screen = self.Get();
                if (screen != nullptr && screen->_visit == visit) screen->OnAvatarLoaded(avatar);
            },
            nullptr, false);
    }
}

// Slot must be below the size of _placementInfo. The objects are reused between visits, so each
// state set here has to be set both ways, not only switched on.
void EndOfRoundShowcaseMenu::FillSlot(std::size_t slot, const PodiumEntry& entry, bool blue, bool teamMode) {
    const PlacementInfo& info = _placementInfo[slot];
    SetShown(info.Root, true);
    if (info.ChatBubble != nullptr) info.ChatBubble->InitBubble(entry.Player.UserID);
    if (info.PlayerName != nullptr) {
        info.PlayerName->SetText(entry.Player.Name);
        info.PlayerName->color = entry.LocalName && Colors ? Colors->Yellow() : engine::Color::White();
    }
    if (info.KillCount != nullptr) {
        info.KillCount->SetText(entry.ScoreLine);
        // In a team match the podium's side decides the colour, otherwise the entry's own flag
        // does.
        const bool team1 = teamMode ? blue : entry.Team1Score;
        engine::Color colour = engine::Color::White();
        if (Colors) colour = team1 ? Colors->ScoreboardTeam1() : Colors->ScoreboardTeam2();
        // Keeps the score line opaque whatever alpha the palette colour carries.
        colour.a = 1.0f;
        info.KillCount->color = colour;
    }
    if (info.Placement != nullptr) {
        engine::GameObject& label = info.Placement->GetGameObject();
        // A tied team match hides the banner through its parent object. The other branch switches
        // the parent back on, since an earlier match may have left it hidden.
        if (entry.HidePlacementParent) {
            if (engine::Transform* parent = label.GetTransform().GetParent())
                parent->GetGameObject().SetActive(false);
        } else {
            if (engine::Transform* parent = label.GetTransform().GetParent())
                parent->GetGameObject().SetActive(true);
            label.SetActive(entry.ShowPlacement);
            info.Placement->SetText(entry.PlacementText);
        }
    }
    SetShown(info.Scorebacking, entry.ShowScorebacking && !entry.HidePlacementParent);
    // Without an item source or a sprite for the id the badge is null, and both badge images are
    // hidden.
    const std::shared_ptr<engine::Sprite> badge = Items ? Items->BadgeSprite(entry.Player.BadgeID) : nullptr;
    if (info.BadgeImage != nullptr) {
        info.BadgeImage->sprite = badge;
        info.BadgeImage->GetGameObject().SetActive(badge != nullptr);
    }
    if (info.BadgeImagePremium != nullptr) {
        // The premium image needs both a pass holder and a badge to show.
        const bool premium = entry.Player.IsPassHolder && badge != nullptr;
        info.BadgeImagePremium->sprite = premium ? badge : nullptr;
        info.BadgeImagePremium->GetGameObject().SetActive(premium);
    }
}

void EndOfRoundShowcaseMenu::OnAvatarLoaded(MenuAvatar& avatar) {
    avatar.SetWeaponPose();
    // The equality test lets the announcement go out once, on the last counted load.
    if (++_loadedAvatarCount == _playersToLoad) AllAvatarsLoaded();
}

void EndOfRoundShowcaseMenu::AllAvatarsLoaded() {
    // Listening starts before the signal fires, so a loading-screen signal raised in response is
    // not missed.
    ListenForLoadingScreen(true);
    if (MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->Fire();
}

void EndOfRoundShowcaseMenu::ListenForLoadingScreen(bool listen) {
    // Repeated calls with the same value do nothing, so callers need not track the state and the
    // handler is never registered twice.
    if (!ShowLoadingScreenSignal || listen == _listeningForLoadingScreen) return;
    _listeningForLoadingScreen = listen;
    if (listen)
        ShowLoadingScreenSignal->Register(this, &EndOfRoundShowcaseMenu::OnShowLoadingScreen);
    else
        ShowLoadingScreenSignal->UnRegister(this, &EndOfRoundShowcaseMenu::OnShowLoadingScreen);
}

// The signal's value is ignored: the first one to arrive starts the intro, and the handler then
// unregisters itself so the intro plays once per wait.
void EndOfRoundShowcaseMenu::OnShowLoadingScreen(const bool&) {
    if (_showcaseAnimator != nullptr) _showcaseAnimator->SetTrigger("Intro");
    ListenForLoadingScreen(false);
}

// Runs in three stages: count the time, ask for the rewards screen once, then check on the next
// frame whether that request took the screen away.
void EndOfRoundShowcaseMenu::Update() {
    if (_awaitingRewards) {
        // Still shown a frame after asking: the menus have no rewards screen, so the player goes home.
        _awaitingRewards = false;
        if (InView() && RequestActiveMenuSignal) {
            LogWarning("Showcase: no end-of-round rewards screen to move on to; going home");
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::Back, nullptr);
        }
        return;
    }
    if (!_updateTime) return;
    // The limit is tested before time is added, so the request comes one update after the limit is
    // reached. At 5.99 a step of 0.02 gives 6.01 and returns; the next call asks.
    if (_showcaseElapsedTime < ShowcaseTime) {
        _showcaseElapsedTime += DeltaTime ? DeltaTime() : engine::Time::UnscaledDeltaTime();
        return;
    }
    // Cleared before the request, so it is made at most once per visit.
    _updateTime = false;
    if (!RequestActiveMenuSignal) return;
    RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::EndRoundRewards, nullptr);
    // Still being in view here may only mean the change is pending, so the fallback waits for the
    // next Update.
    _awaitingRewards = InView();
}

void EndOfRoundShowcaseMenu::Initialize() {
    // Keeps each button with its handler token, which OnDestroy needs to remove the handler; unset
    // buttons are skipped.
    const auto click = [this](engine::ui::Button* button, std::function<void()> handler) {
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(std::move(handler)));
    };
    click(_chatButton, [this] { OnChatButtonPressed(); });
    click(_emojiButton, [this] { OnEmojiMenuButtonPressed(); });
    // Emoji ids start at 1, so the button at index 0 sends 1 and the one at index 4 sends 5.
    for (std::size_t i = 0; i < _emojiButtons.size(); ++i)
        click(_emojiButtons[i],
              [this, id = static_cast<std::int32_t>(i) + 1] { OnAnimatedEmojiButtonPressed(id); });
    if (_emojiMenu != nullptr) _emojiMenu->SetActive(false);
    // The flag prevents a second registration and tells OnDestroy whether there is one to undo.
    if (EmojiMessageReceivedSignal && !_listeningForEmojis) {
        EmojiMessageReceivedSignal->Register(this, &EndOfRoundShowcaseMenu::OnEmojiMessageReceived);
        _listeningForEmojis = true;
    }
}

// Looks the pools up on first need and tries again on later calls while none is found. The close
// hooks are added only on the call that finds them, so each bubble gets one from here.
AnimatedEmojiFactory* EndOfRoundShowcaseMenu::Factory() {
    if (!EmojiFactory && FindEmojiFactory) {
        EmojiFactory = FindEmojiFactory();
        // A closed bubble gives its finished emoji back.
        if (EmojiFactory)
            for (const PlacementInfo& info : _placementInfo)
                if (info.ChatBubble != nullptr) ReturnEmojiOnClose(EmojiFactory, *info.ChatBubble);
    }
    return EmojiFactory.get();
}

EndRoundChat* EndOfRoundShowcaseMenu::Chat() {
    // A lookup that returns nothing is repeated on the next call, so a chat that appears later is
    // still picked up.
    if (!MatchChat && FindMatchChat) MatchChat = FindMatchChat();
    return MatchChat.get();
}

void EndOfRoundShowcaseMenu::TakeBackEmojis() {
    // Reads the member rather than calling Factory(), so cleaning up never starts a lookup.
    if (!EmojiFactory) return;
    for (const PlacementInfo& info : _placementInfo) {
        // OnDestroy also comes through here, when a bubble may already have been destroyed.
        if (info.ChatBubble == nullptr || !engine::IsAlive(info.ChatBubble)) continue;
        TakeBackEmoji(*EmojiFactory, *info.ChatBubble);
        // Clears the bubble's emoji once it has gone back, so the same one is not returned a
        // second time.
        info.ChatBubble->SetEmoji(nullptr);
    }
}

void EndOfRoundShowcaseMenu::OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info) {
    // The chat gets its line even when the sender has no slot on the podium.
    if (EndRoundChat* chat = Chat()) chat->AddEmoji(info);
    // Empty slots' bubbles are set up with id 0, so a message with sender 0 would otherwise match
    // one of them.
    if (info.UserID == 0) return;
    const auto slot = std::find_if(_placementInfo.begin(), _placementInfo.end(), [&](const PlacementInfo& p) {
        return p.ChatBubble != nullptr && p.ChatBubble->ID == info.UserID;
    });
    if (slot == _placementInfo.end()) return;
    if (AnimatedEmojiFactory* factory = Factory()) PlayEmojiIn(*factory, *slot->ChatBubble, info.EmojiID);
}

// Only sends the choice and closes the picker; bubbles are played from OnEmojiMessageReceived
// alone.
void EndOfRoundShowcaseMenu::OnAnimatedEmojiButtonPressed(std::int32_t emojiID) {
    if (InGameAnimatedEmojiButtonPressed) InGameAnimatedEmojiButtonPressed->Fire(emojiID);
    if (_emojiMenu != nullptr) _emojiMenu->SetActive(false);
}

void EndOfRoundShowcaseMenu::OnEmojiMenuButtonPressed() {
    if (_emojiMenu != nullptr) _emojiMenu->SetActive(!_emojiMenu->ActiveSelf());
}

void EndOfRoundShowcaseMenu::OnChatButtonPressed() {
    if (EndRoundChat* chat = Chat()) chat->Toggle();
}

void EndOfRoundShowcaseMenu::OnMenuTransitionOut() {
    if (EndRoundChat* chat = Chat()) chat->Show(false);
    TakeBackEmojis();
    if (_emojiMenu != nullptr) _emojiMenu->SetActive(false);
    // Raised before the avatars are cleaned up, so a load that finishes after leaving is not
    // counted.
    ++_visit;
    _awaitingRewards = false;
    for (MenuAvatarShowcase* view : _showcaseObjects) {
        if (view == nullptr) continue;
        view->CleanUpAvatar();
        view->Hide();
    }
    // Stops the timer, so Update can't ask for the rewards screen once this one has been left.
    _updateTime = false;
    ListenForLoadingScreen(false);
}

// Undoes the registrations on signals and buttons that may outlive the screen, then lets the base
// class finish.
void EndOfRoundShowcaseMenu::OnDestroy() {
    ListenForLoadingScreen(false);
    TakeBackEmojis();
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    if (_listeningForEmojis)
        EmojiMessageReceivedSignal->UnRegister(this, &EndOfRoundShowcaseMenu::OnEmojiMessageReceived);
    _listeningForEmojis = false;
    MenuView::OnDestroy();
}

}  // namespace skyrend::ui
