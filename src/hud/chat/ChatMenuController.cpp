/*
 * Runs the chat of a match: opens and closes its input, sends what was typed, and turns messages,
 * emojis and players coming and going into history lines. A new line is taken from a pool by
 * SpawnEntry, filled, then passed to ProcessEntry, which trims the history and adds the line to
 * the view. Opening the input shows the whole history with its timers held, and closing it lets
 * them count on. Start subscribes and takes over the project's saved lines; OnDestroy saves them
 * again. _history and the pools hold plain pointers, so a row is checked with IsAlive before it is
 * touched.
 */
#include "hud/chat/ChatMenuController.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "engine/WaitInstructions.h"
#include "engine/ui/RectTransform.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/PlayerText.h"
#include "game/entities/PlayerEntity.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/ILocalizationPackage.h"
#include "localization/package/ParameterMap.h"

namespace skyrend::hud {

namespace {

// A server command: no character other than white space before its first "/" (white space only counts).
bool IsCommand(std::string_view text) {
    // The cast is needed because isspace is undefined for negative values, which bytes of
    // non-ASCII text are where char is signed.
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
    return first == text.end() || *first == '/';
}

}  // namespace

using C = ChatMenuController;

// One list serves both adding and removing, so what Start subscribes OnDestroy also removes. A
// signal left out of the removal could call a destroyed chat.
void ChatMenuController::Listen(bool add) {
    zarvo::ListenIfBound(HideChatMenu, HideChatMenuSignal::ListenerType(this, &C::OnHideChatMenu), add);
    zarvo::ListenIfBound(ShowPlayerChatMessage,
                         ShowPlayerChatMessageSignal::ListenerType(this, &C::OnShowPlayerChatMessage), add);
    zarvo::ListenIfBound(ChatMessageReceivedSignal,
                         online::ChatMessageReceivedSignal::ListenerType(this, &C::OnMessageReceived), add);
    zarvo::ListenIfBound(PowerUpHUDOccupiedSpaceChangedSignal,
                         online::PowerUpHUDOccupiedSpaceChangedSignal::ListenerType(
                             this, &C::OnPowerUpHUDOccupiedSpaceChanged),
                         add);
    zarvo::ListenIfBound(PostFacadeSpawnedSignal,
                         vireo::PostFacadeSpawnedSignal::ListenerType(this, &C::OnEntitySpawned), add);
    zarvo::ListenIfBound(EntityDespawnedSignal,
                         vireo::EntityDespawnedSignal::ListenerType(this, &C::OnEntityDespawned), add);
    zarvo::ListenIfBound(LeftRoomSignal, vireo::LeftRoomSignal::ListenerType(this, &C::OnLeftRoom), add);
    zarvo::ListenIfBound(JoinedRoomSignal, vireo::JoinedRoomSignal::ListenerType(this, &C::OnJoinedRoom),
                         add);
}

void ChatMenuController::Start() {
    Listen(true);
    RestoreHistory();
    // The chat comes with the gameplay scene: the Return key opens it, and players coming and going are
    // announced, unless the match is a public versus one.
    if (EntersMatch) OnMatchEntered();
}

void ChatMenuController::OnDestroy() {
    // Saved while _history still lists the rows; those already destroyed are passed over.
    SaveHistory();
    Listen(false);
    StopTextRoutine();
    ZarvoBehaviour::OnDestroy();
}

void ChatMenuController::RestoreHistory() {
    // Without a view the lines stay in the project's history for a later chat.
    if (!ProjectHistory || View == nullptr) return;
    std::vector<ChatLineRecord> lines = std::move(ProjectHistory->Lines);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    ProjectHistory->Lines.clear();
    for (ChatLineRecord& line : lines) {
        ChatEntry* entry = nullptr;
        if (line.Emoji) {
            AnimatedChatEntry* row = SpawnEntry(_animatedPool, MakeAnimatedEntry);
            if (row != nullptr) row->InitEntry(line.Emoji, line.Duration, line.Owner, line.Colour);
            entry = row;
        } else if ((entry = SpawnEntry(_pool, MakeEntry)) != nullptr) {
            entry->SetText(std::move(line.Text), line.Colour, line.Duration);
        }
        if (entry == nullptr) continue;
        // Must follow InitEntry or SetText, which set the timer back to zero. A line saved with a
        // duration of 10 and a timer of 4 goes on from 4 and has 6 seconds left.
        entry->Restore(line.Timer, line.Shown);
        // Added before the next line is spawned: SpawnEntry takes a row that is not in _history as
        // free and would hand out this one again.
        _history.push_back(entry);
        View->Add(*entry);
    }
    UpdateEntryVisibility();
}

void ChatMenuController::SaveHistory() {
    if (!ProjectHistory) return;
    ProjectHistory->Lines.clear();
    for (ChatEntry* entry : _history) {
        if (!engine::IsAlive(entry)) continue;
        ChatLineRecord line;
        // An emoji row keeps its emoji and the raw owner name instead of its text, because
        // InitEntry builds the escaped label from them again.
        if (const auto* row = dynamic_cast<const AnimatedChatEntry*>(entry); row != nullptr) {
            line.Emoji = row->SharedEmoji();
            line.Owner = row->OwnerName();
        } else if (entry->ChatText != nullptr) {
            line.Text = entry->ChatText->GetText();
        }
        if (entry->ChatText != nullptr) line.Colour = entry->ChatText->color;
        line.Duration = entry->Duration();
        line.Timer = entry->Timer();
        // A line held open with the input counts on from where it was.
        line.Shown = entry->Visible() && entry->Timer() <= entry->Duration();
        ProjectHistory->Lines.push_back(std::move(line));
    }
}

std::string ChatMenuController::CutMessage(std::string_view message) {
    return zarvo::PlayerText::Cap(message, MaxMessageSize);
}

void ChatMenuController::CheckChatKey() {
    if (Keyboard == nullptr || !_allowChat) return;
    if (!Keyboard->GetKeyDown(engine::KeyCode::Return) && !Keyboard->GetKeyDown(engine::KeyCode::KeypadEnter))
        return;
    const ChatMatchInfo info = Info();
    // _processingInput stays set after the view hides until GetText runs again, so a Return that
    // ends the editing cannot reopen the chat in between.
    if (!info.Connected || View == nullptr || View->Visible() || _processingInput ||
        !ShowPlayerChatMessages || _hidden || info.GamepadDrivesUI)
        return;
    Display(true);
    MenuOpened.Raise();
}

void ChatMenuController::Display(bool show) {
    if (show && _hidden) return;
    if (!show) {
        // GetText comes here after the view has already hidden itself, so the view is told to hide
        // only if it still shows.
        if (View != nullptr && View->Visible()) View->Display(false);
        // Lines with time left show for the rest of it; one that had run out before the input
        // opened hides at its next Advance.
        for (ChatEntry* entry : _history) {
            if (engine::IsAlive(entry) && entry->Visible()) entry->ResumeTimer();
        }
    } else {
        // Ends an earlier GetText first, so that two of them never wait on the same view. The flag
        // is set after this call, which clears it, and before the new routine starts, which clears
        // it too when there is no view.
        StopTextRoutine();
        _processingInput = true;
        _textRoutine.emplace(ZarvoStartCoroutine(GetText()));
        // The whole history shows while the input is open, its timers held.
        for (ChatEntry* entry : _history) {
            if (!engine::IsAlive(entry)) continue;
            entry->Display(true);
            entry->PauseTimer();
        }
    }
    zarvo::FireIfBound(SendChatWindowToggledSignal, show);
}

// Opens the chat without the conditions of the Return key; only a hidden chat refuses.
void ChatMenuController::Open() {
    if (_hidden) return;
    Display(true);
    MenuOpened.Raise();
}

void ChatMenuController::ForceChatMenuClose() {
    // Stopped before the view hides. Otherwise GetText would take the hidden view for a normal
    // close and send the half-typed message.
    StopTextRoutine();
    if (View != nullptr) {
        View->ShowInput(false);
        View->Display(false);
    }
    for (ChatEntry* entry : _history) {
        if (engine::IsAlive(entry)) entry->Display(false);
    }
}

void ChatMenuController::OnHideChatMenu(bool hide) {
    // Showing the chat again only clears the flag: the lines hidden by the forced close come back
    // when the input next opens.
    _hidden = hide;
    if (hide) ForceChatMenuClose();
}

void ChatMenuController::StopTextRoutine() {
    if (_textRoutine) _textRoutine->Stop();
    _textRoutine.reset();
    _processingInput = false;
}

// A coroutine that lives as long as the input is open: it shows the view, then waits frame by
// frame until something hides it. The view closing itself and a call of Display(false) both end
// the wait, so both send the message.
engine::Routine ChatMenuController::GetText() {
    if (View == nullptr) {
        _processingInput = false;
        co_return;
    }
    View->Display(true);
    View->ShowInput(true);
    while (View->Visible()) co_yield engine::WaitForNextFrame{};
    View->ShowInput(false);
    const std::string message = View->GetChatMessage();
    _processingInput = false;
    // The view closed itself (the close button or the end of editing): the chat closes with it.
    Display(false);
    // An empty message closes the chat without sending; a longer one than MaxMessageSize is cut
    // before it leaves.
    if (!message.empty()) zarvo::FireIfBound(SendChatMessageSignal, CutMessage(message));
    MenuClosed.Raise();
}

// The colour comes as a pointer to a member function, so it is called only once the palette is
// known to exist.
engine::Color ChatMenuController::Palette(const engine::Color& (zarvo::CustomColors::*colour)() const,
                                          engine::Color fallback) const {
    if (!Colors) return fallback;
    const engine::Color& c = ((*Colors).*colour)();
    return {c.r, c.g, c.b, c.a};
}

engine::Color ChatMenuController::SenderColour(const game::PlayerEntity* player, std::int32_t userID) const {
    const std::optional<std::int32_t> localUser = Info().LocalUserID;
    // Either sign is enough: the user id still marks the player's own line when the message comes
    // without an entity.
    const bool own = (player != nullptr && player->IsOwner()) || (localUser && *localUser == userID);
    return own ? Palette(&zarvo::CustomColors::Yellow, {1.0f, 0.85f, 0.2f, 1.0f})
               : Palette(&zarvo::CustomColors::White, engine::Color::White());
}

void ChatMenuController::OnMessageReceived(game::PlayerEntity* const& player, const std::string& name,
                                           const std::string& text, const std::int32_t& userID) {
    if (text.empty()) return;
    engine::Color colour;
    // Tested before the switch for player messages, so command lines show even while that switch
    // is off. "/help" and " /help" are commands, "see /help" is not.
    if (IsCommand(text)) {
        colour = Palette(&zarvo::CustomColors::Blue, {0.3f, 0.6f, 1.0f, 1.0f});
    } else {
        if (!ShowPlayerChatMessages) return;
        colour = SenderColour(player, userID);
    }
    // Player text: cut and escaped, so that a line never styles the rest of the label.
    AddEntry(zarvo::PlayerText::Name(name) + ColonSeparator + zarvo::PlayerText::Chat(text), colour,
             ChatDisplayTime);
}

void ChatMenuController::OnMatchEntered() {
    // Read once and kept in two flags, so a later change of the match counts only when this runs
    // again.
    const bool publicVersus = Info().PublicVersus;
    _allowChat = !publicVersus;
    _showJoinsAndLeaves = !publicVersus;
    UpdateEntryVisibility();
}

namespace {

// The term's text with "{[0]}", "{[1]}" filled by the values as given: a player's name is never looked
// up as a term. None when no package holds the term.
std::optional<std::string> Notice(std::string_view term, std::initializer_list<std::string_view> values) {
    const skyrend::localization::ILocalizationPackage* package = Loc::BoundPackage();
    const std::optional<std::string_view> found = Loc::Translate(term);
    // The package itself is needed as well as the term, since it fills in the parameters below.
    if (package == nullptr || !found) return std::nullopt;
    static constexpr std::string_view Names[] = {"0", "1"};
    skyrend::localization::ParameterMap parameters(values.size());
    std::size_t index = 0;
    // Values take their names by position: for "Ann" and "Alpha", "0" becomes Ann and "1" becomes
    // Alpha. Values past the last name are dropped.
    for (const std::string_view value : values)
        if (index < std::size(Names)) parameters.Set(Names[index++], value);
    // Copied because the parameters are filled in place, while the found term is only a view of
    // text held elsewhere.
    std::string text(*found);
    package->ApplyParameters(text, parameters, false);
    return text;
}

}  // namespace

void ChatMenuController::OnEntitySpawned(const vireo::EntityRef& entity) {
    // The pointer form of the cast gives null for entities that are not players, and these are
    // passed over without a notice.
    const auto* player = dynamic_cast<const game::PlayerEntity*>(&entity.get());
    if (player == nullptr || !_showJoinsAndLeaves) return;
    const std::string name = zarvo::PlayerText::Name(player->PlayerName);
    // Tested as bits below: a value with both team bits counts as Team1, and one with neither gets
    // the notice without a team.
    const auto team = static_cast<int>(player->Team);
    std::optional<std::string> notice;
    // The name is never looked up as a term; the team's name is.
    if ((team & static_cast<int>(game::GameTeam::Team1)) != 0) {
        notice =
            Notice("gameplay.joinedteam", {std::string_view(name), Loc::TranslateOrKey("gameplay.alpha")});
    } else if ((team & static_cast<int>(game::GameTeam::Team2)) != 0) {
        notice =
            Notice("gameplay.joinedteam", {std::string_view(name), Loc::TranslateOrKey("gameplay.bravo")});
    } else {
        notice = Notice("gameplay.joinedgame", {std::string_view(name)});
    }
    // When no term is found the line is still made, with the prefix and the bare name.
    AddEntry(SystemNotificationPrefix + notice.value_or(name),
             Palette(&zarvo::CustomColors::LightGrey, {0.75f, 0.75f, 0.75f, 1.0f}), SystemNoticeTime);
}

void ChatMenuController::OnEntityDespawned(const vireo::EntityRef& entity) {
    const auto* player = dynamic_cast<const game::PlayerEntity*>(&entity.get());
    if (player == nullptr || !_showJoinsAndLeaves) return;
    const std::string name = zarvo::PlayerText::Name(player->PlayerName);
    AddEntry(SystemNotificationPrefix + Notice("gameplay.leftgame", {std::string_view(name)}).value_or(name),
             Palette(&zarvo::CustomColors::LightGrey, {0.75f, 0.75f, 0.75f, 1.0f}), SystemNoticeTime);
}

void ChatMenuController::OnLeftRoom() {
    ClearEntries();
    // Players despawned after the room is left are not announced; OnMatchEntered turns the notices
    // on again.
    _showJoinsAndLeaves = false;
}

// The rows are hidden, not destroyed. Leaving _history is what makes them free for SpawnEntry to
// reuse.
void ChatMenuController::ClearEntries() {
    for (ChatEntry* entry : _history) {
        if (engine::IsAlive(entry)) {
            entry->CancelTimer();
            entry->Display(false);
        }
    }
    _history.clear();
}

// Returns the first live row of the pool that is not in _history, and makes a new one only when
// there is none. The row is not marked as taken, so the caller has to put it into _history before
// the next call.
template <class Entry>
Entry* ChatMenuController::SpawnEntry(std::vector<Entry*>& pool, const std::function<Entry*()>& make) {
    for (Entry* entry : pool) {
        if (!engine::IsAlive(entry)) continue;
        if (std::find(_history.begin(), _history.end(), entry) == _history.end()) return entry;
    }
    if (!make) return nullptr;
    Entry* made = make();
    if (made == nullptr) return nullptr;
    pool.push_back(made);
    // A new text line takes the width the power-up icons leave; emoji lines keep theirs.
    if constexpr (std::is_same_v<Entry, ChatEntry>) OnPowerUpHUDOccupiedSpaceChanged(_occupiedWidth);
    return made;
}

void ChatMenuController::AddEntry(std::string message, engine::Color colour, float duration) {
    if (View == nullptr) return;
    ChatEntry* entry = SpawnEntry(_pool, MakeEntry);
    if (entry == nullptr) return;
    // While the chat is hidden a duration of 0 makes the line hidden, but it still joins the
    // history and shows when the input next opens.
    entry->SetText(std::move(message), colour, _hidden ? 0.0f : duration);
    ProcessEntry(*entry);
}

void ChatMenuController::AddEmojiEntry(const game::PlayerEntity* player, std::string_view ownerName,
                                       std::shared_ptr<const AnimatedEmoji> emoji, std::int32_t userID) {
    // ChatEmoji gives none for an unknown id, and such an emoji makes no line.
    if (!emoji) return;
    AddAnimatedEntry(ownerName, std::move(emoji), SenderColour(player, userID), ChatDisplayTime);
}

void ChatMenuController::AddAnimatedEntry(std::string_view ownerName,
                                          std::shared_ptr<const AnimatedEmoji> emoji, engine::Color colour,
                                          float duration) {
    if (View == nullptr) return;
    AnimatedChatEntry* entry = SpawnEntry(_animatedPool, MakeAnimatedEntry);
    if (entry == nullptr) return;
    entry->InitEntry(std::move(emoji), duration, ownerName, colour);
    entry->ResetTimer();
    ProcessEntry(*entry);
}

void ChatMenuController::ProcessEntry(ChatEntry& entry) {
    // The new row is already spawned when the oldest is dropped, so a pool can need one live row
    // more than MaxChatlines. The dropped row is then free for the next line.
    if (_history.size() >= MaxChatlines) {
        ChatEntry* oldest = _history.front();
        _history.pop_front();
        if (engine::IsAlive(oldest)) {
            oldest->CancelTimer();
            oldest->Display(false);
        }
    }
    // A line that arrives while the input is open keeps its timer at zero; Display(false) starts
    // it when the chat closes.
    if (!Visible()) entry.ResumeTimer();
    _history.push_back(&entry);
    if (View != nullptr) View->Add(entry);
    UpdateEntryVisibility();
}

void ChatMenuController::UpdateEntryVisibility() {
    std::size_t visible = 0;
    // Goes from the newest line to the oldest and counts only those that show, so the oldest ones
    // give way. With a limit of 3 and four lines showing, the first of the four hides.
    for (auto it = _history.rbegin(); it != _history.rend(); ++it) {
        ChatEntry* entry = *it;
        if (!engine::IsAlive(entry) || !entry->Visible()) continue;
        if (++visible <= MaxVisibleChatLine) continue;
        entry->Display(false);
        entry->CancelTimer();
    }
}

void ChatMenuController::OnPowerUpHUDOccupiedSpaceChanged(float width) {
    // Kept because SpawnEntry applies it again to rows made after the signal.
    _occupiedWidth = width;
    // Covers the whole pool, so a free row already has the right width when it is reused. A width
    // of 0 gives rows their full initial width, and their height is left alone.
    for (ChatEntry* entry : _pool) {
        if (!engine::IsAlive(entry)) continue;
        if (auto* rect = entry->GetGameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetSizeDelta({ChatEntryInitialWidth - width, rect->GetSizeDelta().y});
    }
}

}  // namespace skyrend::hud
