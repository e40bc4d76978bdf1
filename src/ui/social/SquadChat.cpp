/*
 * Turns squad chat events into rows of a scrolling list and sends out what the player types or
 * picks as an emoji. The view reports its buttons, text field and typing state as events and
 * signals. The controller subscribes to these and to the online signals, and PopulateChat decides
 * whether a payload joins the current row or takes a new one. Stored payloads, the rows on screen
 * and the history flags are one shared state: losing the party connection empties all of it, so
 * that the next connection asks for the history again.
 */
#include "ui/social/SquadChat.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiUtilities.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "localization/catalogue/Loc.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/party/PartyService.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

using online::ChatEventType;

// ---- rows ----

void SquadChatEntry::PopulateChatEntry(std::string_view messageText, std::string_view alias,
                                       std::string_view timeStamp, std::int32_t userID,
                                       std::string_view messageID, SquadChatEntryType entryType) {
    if (_aliasText != nullptr) _aliasText->SetText(std::string(alias));
    // Appends rather than assigns, so the row must come here with empty text; Release clears it
    // before the row is used again. The closing newline is what AddText builds on.
    _text += std::string(messageText) + "\n";
    if (_messageText != nullptr) _messageText->SetText(_text);
    if (_timeStampText != nullptr) _timeStampText->SetText(std::string(timeStamp));
    UserID = userID;
    MessageID = std::string(messageID);
    // The controller passes this type back with the row when it despawns it, so it has to match
    // the type the row was spawned as.
    EntryType = entryType;
}

void SquadChatEntry::AddText(std::string_view message, std::string_view time) {
    // The leading newline leaves a blank line between grouped messages: "hi" followed by "yo" is
    // stored as "hi", an empty line, then "yo", with a newline at the end.
    _text += "\n" + std::string(message) + "\n";
    if (_messageText != nullptr) _messageText->SetText(_text);
    UpdateTimeStamp(time);
}

void SquadChatEntry::UpdateTimeStamp(std::string_view time) {
    if (_timeStampText != nullptr) _timeStampText->SetText(std::string(time));
}

// Searches the text as it was stored. The controller stores messages with their markup escaped, so
// a text with markup characters has to be escaped the same way to be found. Emoji and status rows
// hold no message text, just a newline.
bool SquadChatEntry::ContainsMessage(std::string_view message) const {
    return _text.find(message) != std::string::npos;
}

// Height of the row's rectangle, or 0 for a destroyed row or one without a RectTransform.
float SquadChatEntry::EntrySize() const {
    const auto* rect = IsAlive() ? GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect != nullptr ? rect->GetRect().height : 0.0f;
}

void SquadChatEntry::Release() {
    MonoPoolable::Release();
    for (engine::ui::Text* label : {_messageText, _aliasText, _timeStampText})
        if (label != nullptr && !label->GetText().empty()) label->SetText("");
    // Clearing the labels is not enough: without this the next message in a reused row would be
    // appended to the old ones.
    _text.clear();
}

void EmojiChatEntry::Populate(std::string_view alias, std::string_view timeStamp,
                              AnimatedEmoji* animatedEmoji, std::int32_t userID, std::string_view messageID,
                              SquadChatEntryType entryType) {
    // The message is empty because the emoji takes its place; alias, time and ids are filled as
    // for a text row.
    PopulateChatEntry("", alias, timeStamp, userID, messageID, entryType);
    // Kept even when there is no root to show it under, so that Release can still hand the emoji
    // back.
    _emoji = animatedEmoji;
    if (_emojiRoot != nullptr && _emoji != nullptr) {
        _emoji->GetTransform().SetParent(_emojiRoot, false);
        _emoji->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        _emoji->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void EmojiChatEntry::Release() {
    SquadChatEntry::Release();
    // The row's emoji goes back to its pool with the row, so a reused row shows only its own.
    if (_emoji != nullptr && ReturnEmoji) ReturnEmoji(_emoji);
    // Forgetting the emoji keeps a second Release from returning it twice.
    _emoji = nullptr;
}

void ChatNotification::Display(bool show) {
    engine::ui::Display(_canvasGroup, show);
}

bool ChatNotification::Shown() const {
    return _canvasGroup != nullptr && _canvasGroup->alpha > 0.0f;
}

void ChatNotification::SetMessageCountText(std::string_view text) {
    if (_newMessageCountText != nullptr) _newMessageCountText->SetText(std::string(text));
}

std::string ChatNotification::CountText() const {
    return _newMessageCountText != nullptr ? _newMessageCountText->GetText() : std::string();
}

// ---- panel ----

void SquadChatView::Awake() {
    ZarvoBehaviour::Awake();
    // Each subscription is kept with its button so that OnDestroy can remove it. A button missing
    // from the layout is skipped, and its action is then unavailable.
    const auto wire = [this](engine::ui::Button* button, auto pressed) {
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(pressed));
    };
    wire(_submitMessageButton, [this] {
        SubmitText();
        CloseEmojiMenu();
    });
    wire(_externalTouchAreaButton, [this] { ExternalTouchAreaPressedEvent.Invoke(); });
    // The event goes first and hides the panel through the controller, which also ends the typing
    // state. The field is then emptied without notifying, since a change event at this point could
    // report the player as typing again.
    wire(_closeButton, [this] {
        CloseButtonPressedEvent.Invoke();
        if (_textInputField != nullptr) _textInputField->SetTextWithoutNotify("");
    });
    wire(_emojiMenuButton, [this] {
        if (_emojiMenu != nullptr) _emojiMenu->SetActive(!_emojiMenu->ActiveSelf());
    });
    // Emoji ids start at 1 and follow the order of the buttons: the first button sends 1, the
    // third sends 3. Reordering the buttons changes what they send.
    for (std::size_t i = 0; i < _emojiButtons.size(); ++i)
        wire(_emojiButtons[i], [this, id = static_cast<std::int32_t>(i) + 1] { OnEmojiPressed(id); });
    if (_textInputField != nullptr) {
        _valueChanged =
            _textInputField->onValueChanged.Add([this](const std::string&) { OnInputFieldValueChanged(); });
        // The submit button and the field's own submit both lead to SubmitText. If both fire for
        // one text, the second finds the field empty and sends nothing.
        _submitted = _textInputField->onSubmit.Add([this](const std::string&) { SubmitText(); });
    }
    // The panel starts hidden; ToggleVisibility shows it.
    engine::ui::Display(_canvasGroup, false);
}

void SquadChatView::OnDestroy() {
    // Buttons and field may be destroyed before this component, so each is checked before its
    // token is removed.
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    if (engine::IsAlive(_textInputField)) {
        if (_valueChanged) _textInputField->onValueChanged.Remove(*_valueChanged);
        if (_submitted) _textInputField->onSubmit.Remove(*_submitted);
    }
    ZarvoBehaviour::OnDestroy();
}

// Visibility is read from the canvas group's alpha, with no flag beside it. A view without a group
// counts as hidden, whatever ToggleVisibility was asked for.
bool SquadChatView::Visible() const {
    return _canvasGroup != nullptr && _canvasGroup->alpha > 0.0f;
}

float SquadChatView::ContentHeight() const {
    return _contentRect != nullptr ? _contentRect->GetRect().height : 0.0f;
}

void SquadChatView::ToggleVisibility(bool show) {
    // Read before Display changes the alpha. It keeps a repeated hide, such as clearing the chat
    // while it is closed, from sending another end-of-typing signal.
    const bool wasVisible = Visible();
    engine::ui::Display(_canvasGroup, show);
    if (!show) {
        if (wasVisible) ResetChatTypingState();
        CloseEmojiMenu();
    }
}

void SquadChatView::AddChatEntry(SquadChatEntry& row) {
    if (_contentRoot == nullptr) return;
    // A pooled row comes from outside the canvas: it takes the list's scale, not its old world size.
    row.GetTransform().SetParent(_contentRoot, false);
    row.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Update does the scrolling, since the list's height does not include the new row yet.
    _scrollPending = true;
}

void SquadChatView::ResetChatTypingState() {
    // Sent even when no start was reported, for example after a submit while the throttle still
    // held the start back. Receivers must accept an end without a start.
    if (StartTypingSignal) StartTypingSignal->Fire(false);
    _hasStartedTyping = false;
    _chatTypingStartedElapsedTime = 0.0f;
}

void SquadChatView::CloseEmojiMenu() {
    if (_emojiMenu != nullptr && _emojiMenu->ActiveSelf()) _emojiMenu->SetActive(false);
}

void SquadChatView::SubmitText() {
    if (_textInputField == nullptr || _textInputField->text().empty()) return;
    const std::string text = _textInputField->text();
    SubmitMessageButtonPressedEvent.Invoke(text);
    // Emptied without notifying, because a change event would count as typing and could send a
    // start signal just after the message.
    _textInputField->SetTextWithoutNotify("");
    ResetChatTypingState();
}

void SquadChatView::OnInputFieldValueChanged() {
    // Every change restarts the idle countdown, including the changes that send no signal.
    _chatTypingStartedElapsedTime = 0.0f;
    // One start signal per spell of typing, and none until the throttle time has passed since the
    // last one. A start held back by the throttle leaves the flag unset, so a later key press can
    // still send it.
    if (_hasStartedTyping || _chatTypingEventThrottleElapsedTime < ChatTypingEventThrottle) return;
    if (StartTypingSignal) StartTypingSignal->Fire(true);
    _chatTypingEventThrottleElapsedTime = 0.0f;
    _hasStartedTyping = true;
}

void SquadChatView::OnEmojiPressed(std::int32_t emojiID) {
    if (MenuEmojiMessageSendEvent) MenuEmojiMessageSendEvent->Fire(emojiID);
    CloseEmojiMenu();
}

// Runs two separate timers. The idle timer ends the typing state after EndChatTypingTime without a
// change; the throttle timer counts from the last start signal and stops growing once it reaches
// its limit.
void SquadChatView::Tick(float seconds) {
    if (_hasStartedTyping) {
        if (_chatTypingStartedElapsedTime < EndChatTypingTime) _chatTypingStartedElapsedTime += seconds;
        if (_chatTypingStartedElapsedTime >= EndChatTypingTime) ResetChatTypingState();
    }
    if (_chatTypingEventThrottleElapsedTime < ChatTypingEventThrottle)
        _chatTypingEventThrottleElapsedTime += seconds;
}

void SquadChatView::Update() {
    Tick(engine::Time::DeltaTime());
    // The newest row shows: the list goes to its bottom once the row is laid out.
    if (_scrollPending && _scrollRect != nullptr) _scrollRect->SetNormalizedPosition(0.0f);
    _scrollPending = false;
}

// ---- time labels ----

std::string ChatAgoText(std::int32_t seconds, const zarvo::ILocalization* localization) {
    // Without a localization the duration is whole minutes and the term stays a bare key: 125
    // seconds give "2m squadchat.ago".
    const std::string duration = localization != nullptr
                                     ? zarvo::UIUtilities::ToDisplayTime(seconds, *localization)
                                     : std::to_string(seconds / 60) + "m";
    return duration + " " +
           (localization != nullptr ? localization->Translate("squadchat.ago") : "squadchat.ago");
}

std::int64_t ChatRowAge(std::int64_t now, std::int64_t stamp) {
    // Rounds the age to the nearest ten seconds, a tie going to the even ten in the default
    // rounding mode. An age of 54 gives 50 and 55 gives 60, so a row reads as one minute old
    // slightly early; 65 also gives 60.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(now - stamp) / 10.0)) * 10;
}

// ---- controller ----

SquadChatController::SquadChatController(SquadChatView* view) : _squadChatView(view) {
    if (_squadChatView == nullptr) return;
    // The order of these three matters: Dispose removes the tokens by their index. The handlers
    // capture this controller, so Dispose has to run while it still exists.
    _viewTokens.push_back(_squadChatView->SubmitMessageButtonPressedEvent.Add(
        [this](const std::string& text) { OnSubmitMessage(text); }));
    _viewTokens.push_back(_squadChatView->CloseButtonPressedEvent.Add([this] { ShowChat(false); }));
    _viewTokens.push_back(_squadChatView->ExternalTouchAreaPressedEvent.Add([this] { ShowChat(false); }));
}

std::string SquadChatController::Translate(std::string_view key) const {
    return Localization ? Localization->Translate(std::string(key)) : Loc::TranslateOrKey(key);
}

void SquadChatController::Initialize() {
    Listen(true);
}

void SquadChatController::Dispose() {
    Listen(false);
    if (engine::IsAlive(_squadChatView)) {
        _squadChatView->SubmitMessageButtonPressedEvent.Remove(_viewTokens[0]);
        _squadChatView->CloseButtonPressedEvent.Remove(_viewTokens[1]);
        _squadChatView->ExternalTouchAreaPressedEvent.Remove(_viewTokens[2]);
    }
    _viewTokens.clear();
}

void SquadChatController::Listen(bool on) {
    // Makes repeated calls harmless: without it a second Initialize would subscribe every handler
    // twice.
    if (on == _listening) return;
    _listening = on;
    ListenTo(SquadChatMessageReceived, this, &SquadChatController::OnSquadChatMessageReceived, on);
    ListenTo(ToggleSquadChatVisibilitySignal, this, &SquadChatController::OnSquadChatVisibilityToggled, on);
    ListenTo(HistoryMessageReceivedEvent, this, &SquadChatController::OnChatHistoryReceived, on);
    ListenTo(MenuChangedSignal, this, &SquadChatController::OnMenuChanged, on);
    ListenTo(PartyConnectionStateChanged, this, &SquadChatController::OnPartyConnectionStateChanged, on);
    ListenTo(DebugSquadChatSignal, this, &SquadChatController::OnSquadChatDebugCommandReceived, on);
    ListenTo(ApplicationPausedSignal, this, &SquadChatController::OnApplicationPaused, on);
    ListenTo(MatcherStateChanged, this, &SquadChatController::OnMatcherStateChanged, on);
}

bool SquadChatController::Visible() const {
    return engine::IsAlive(_squadChatView) && _squadChatView->Visible();
}

void SquadChatController::Tick() {
    Advance(engine::Time::DeltaTime());
}

void SquadChatController::Advance(float seconds) {
    // Time counts just while the chat is visible and has rows. Visible also covers a destroyed
    // view.
    if (_currentChatEntries.empty() || !Visible()) return;
    _refreshTimeElapsed += seconds;
    if (_refreshTimeElapsed < ChatRefreshInterval) return;
    RefreshTimeStamps();
    // Reset even when the server time was not available, so the next try comes one interval later
    // and not on the next frame.
    _refreshTimeElapsed = 0.0f;
}

void SquadChatController::RefreshTimeStamps() {
    std::int64_t now = 0;
    // Row stamps come from the payloads, so ages are measured against the server's clock and not
    // the device's. Without it the labels stay as they are.
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) {
        if (Logger) Logger->Log("Server Time Failed to be retrieved. Timestamp refresh will be skipped");
        return;
    }
    for (SquadChatEntry* row : _currentChatEntries) {
        const std::int64_t age = ChatRowAge(now, row->TimeStamp);
        // Younger rows keep the label they were made with. Older ones are cut to whole minutes: a
        // rounded age of 130 becomes 120 and is shown as two minutes.
        if (age >= 60)
            row->UpdateTimeStamp(ChatAgoText(static_cast<std::int32_t>(age / 60 * 60), Localization.get()));
    }
}

void SquadChatController::ShowChat(bool show) {
    // A request for the state the panel is already in ends here, so the alert count is reported on
    // real changes only, on opening as well as on closing.
    if (!engine::IsAlive(_squadChatView) || _squadChatView->Visible() == show) return;
    _squadChatView->ToggleVisibility(show);
    // Counts stored messages, not rows: grouped messages share a row, and rows dropped at the
    // limit still count.
    if (AlertService) AlertService->AddSquadChatAlert(static_cast<std::int32_t>(_chatData.size()));
    // The squad the seen count belongs to, in the server-stored preferences (saved with the alerts).
    if (PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Preferences)
        PlayerCache->UserData->Preferences->LastPartyNotificationID =
            PartyService ? PartyService->PartyID() : std::nullopt;
}

void SquadChatController::OnSubmitMessage(const std::string& text) {
    // No row is made here. The player's own messages get theirs when they come in as payloads,
    // recognised by user id in GetSquadEntry.
    if (SquadChatMessageSend) SquadChatMessageSend->Fire(text);
}

void SquadChatController::OnPartyConnectionStateChanged(bool connected) {
    if (!connected) {
        // Also clears the request flags, which lets the next connection ask for the history again.
        ClearAllChatEntries();
    } else if (!_hasPartyChatBeenRequested) {
        if (RequestChatHisorySignal) RequestChatHisorySignal->Fire();
        _hasPartyChatBeenRequested = true;
    }
}

void SquadChatController::OnMenuChanged(const app::MenuChangeData& change) {
    // Covers a squad that was connected before this controller began to listen. The flag is shared
    // with the connection handler, so whichever comes first sends the request.
    if (change.NewScreen != vireo::ScreenId::Home || !PartyService || !PartyService->IsConnected() ||
        _hasPartyChatBeenRequested)
        return;
    if (RequestChatHisorySignal) RequestChatHisorySignal->Fire();
    _hasPartyChatBeenRequested = true;
}

void SquadChatController::OnApplicationPaused(bool paused) {
    if (paused && AlertService) AlertService->AddSquadChatAlert(static_cast<std::int32_t>(_chatData.size()));
}

void SquadChatController::OnMatcherStateChanged(online::MatcherState state) {
    using S = online::MatcherState;
    // The chat closes once a match search begins; the other matcher states leave it as it is.
    if (state == S::InitialPinging || state == S::CreatingTicket || state == S::Matching) ShowChat(false);
}

void SquadChatController::SetChildIndex(SquadChatEntry& row, int index) {
    row.GetTransform().SetSiblingIndex(index);
}

void SquadChatController::OnChatHistoryReceived(const online::ChatHistoryPayload& history) {
    const auto& payloads = history.ChatHistory;
    if (Logger)
        Logger->Log("ChatHistory:SquadChatController Received Chat History Length {0}",
                    static_cast<int>(payloads.size()));
    // One history is taken per connection; the flag is cleared by ClearAllChatEntries.
    if (_hasPartyChatBeenReceived) return;
    // Mutes the bubble sounds in GetSquadEntry, which would otherwise play for every old message
    // at once.
    _isChatHistoryBeingProcessed = true;
    const int n = static_cast<int>(payloads.size());
    // Goes from the last payload to the first, the last one taking the top place. With three
    // payloads that each get their own row, index 2 goes to place 0, index 1 to place 1 and index
    // 0 to place 2.
    for (int i = n - 1; i >= 0; --i) {
        const online::PartyChatPayload& payload = payloads[static_cast<std::size_t>(i)];
        // Compared by message id with everything stored so far, so a message placed before the
        // history arrived does not appear twice.
        const bool duplicate =
            std::any_of(_chatData.begin(), _chatData.end(),
                        [&](const online::PartyChatPayload& placed) { return placed.ID == payload.ID; });
        if (duplicate) {
            if (Logger)
                Logger->Log("Duplicate Message Id " + payload.ID + " found. Discarding Message " +
                            payload.Message);
            continue;
        }
        PopulateChat(payload);
        if (_currentSquadChatEntry != nullptr) SetChildIndex(*_currentSquadChatEntry, n - i - 1);
    }
    _hasPartyChatBeenReceived = true;
    _isChatHistoryBeingProcessed = false;
}

std::string SquadChatController::AliasOf(const online::PartyChatPayload& payload) const {
    // The server stamps the sender's id; the alias is that member's, the payload's name only for one who
    // has left the squad.
    if (PlayerCache && payload.UserID == PlayerCache->UserID() && PlayerCache->UserData &&
        PlayerCache->UserData->Profile)
        return PlayerCache->UserData->Profile->Alias;
    if (MemberAlias)
        if (std::optional<std::string> alias = MemberAlias(payload.UserID)) return *alias;
    return payload.Name;
}

void SquadChatController::PopulateChat(const online::PartyChatPayload& payload) {
    if (!engine::IsAlive(_squadChatView)) return;
    // Stored before a row is sought, so a message counts and is known as a duplicate even if no
    // row can be made for it.
    _chatData.push_back(payload);
    // Grouping needs two text messages in a row from one sender. An emoji or a status event
    // between them, or a failed spawn that left no current row, starts a new row.
    const bool groups = _previousChatEventType == ChatEventType::Message &&
                        payload.EventType == ChatEventType::Message && _currentSquadChatEntry != nullptr &&
                        _currentSquadChatEntry->UserID == payload.UserID;
    std::string timeText = Translate("squadchat.justnow");
    const std::int64_t gap = payload.Time - _lastMessageTimeStamp;
    if (groups && _lastMessageTimeStamp != 0 && gap == TimeUntilNewEntryIsCreated)
        timeText = ChatAgoText(60, Localization.get());
    _lastMessageTimeStamp = payload.Time;
    // The gap is measured from the previous event, not from the row's first message, so a steady
    // run keeps one row: messages at 0, L and 2L, with L as the limit, all share it.
    if (groups && gap <= TimeUntilNewEntryIsCreated) {
        _currentSquadChatEntry->AddText(engine::EscapeMarkup(payload.Message), timeText);
        // The row's age follows its newest message.
        _currentSquadChatEntry->TimeStamp = payload.Time;
    } else {
        SquadChatEntry* row = GetSquadEntry(payload, timeText);
        // Set even when null, so that the next message does not join a row that is no longer the
        // last.
        _currentSquadChatEntry = row;
        if (row != nullptr) {
            _squadChatView->AddChatEntry(*row);
            _currentChatEntries.push_back(row);
            row->TimeStamp = payload.Time;
            // Has to follow the new stamp, since a pooled row may still carry an old one. It also
            // gives a history row its real age at once in place of "just now".
            RefreshTimeStamps();
        }
        // The row that reaches the limit pushes out the oldest, so one less than the limit remain:
        // with a limit of 10, the tenth row leaves nine. The payload stays in _chatData for the
        // count and the duplicate check.
        if (_currentChatEntries.size() >= SquadChatEntryLimit) {
            SquadChatEntry* oldest = _currentChatEntries.front();
            _currentChatEntries.erase(_currentChatEntries.begin());
            oldest->GetTransform().SetParent(nullptr, false);
            if (DespawnChatEntry) DespawnChatEntry(oldest->EntryType, *oldest);
        }
    }
    // Updated last, because the grouping test above needs the type of the event before this one.
    _previousChatEventType = payload.EventType;
}

SquadChatEntry* SquadChatController::GetSquadEntry(const online::PartyChatPayload& payload,
                                                   const std::string& time) {
    // Without a player cache every message counts as someone else's.
    const bool own = PlayerCache && payload.UserID == PlayerCache->UserID();
    // Names and messages are escaped so that markup typed by a player shows as plain text. The
    // colour of a status row is added after this and still works.
    const std::string alias = engine::EscapeMarkup(AliasOf(payload));
    const auto play = [this](const std::function<void()>& sound) {
        if (!_isChatHistoryBeingProcessed && sound) sound();
    };
    const auto spawn = [this](SquadChatEntryType type) {
        return SpawnChatEntry ? SpawnChatEntry(type) : nullptr;
    };
    switch (payload.EventType) {
        case ChatEventType::Message: {
            const SquadChatEntryType type =
                own ? SquadChatEntryType::SelfMessage : SquadChatEntryType::OtherPlayerMessage;
            play(own ? ChatBubbleAudio : ChatBubbleAudioReceived);
            SquadChatEntry* row = spawn(type);
            if (row != nullptr)
                row->PopulateChatEntry(engine::EscapeMarkup(payload.Message), alias, time, payload.UserID,
                                       payload.ID, type);
            return row;
        }
        case ChatEventType::Emoji: {
            const SquadChatEntryType type =
                own ? SquadChatEntryType::SelfEmoji : SquadChatEntryType::OtherPlayerEmoji;
            play(own ? EmojiBubbleAudio : EmojiBubbleAudioReceived);
            // The cast also passes on a failed spawn as null. A missing emoji, in contrast, still
            // gives a row with alias and time.
            auto* row = dynamic_cast<EmojiChatEntry*>(spawn(type));
            if (row != nullptr) {
                AnimatedEmoji* emoji = EmojiFactory ? EmojiFactory->SpawnEmoji(payload.EmojiID) : nullptr;
                row->Populate(alias, time, emoji, payload.UserID, payload.ID, type);
            }
            return row;
        }
        case ChatEventType::Join:
        case ChatEventType::Leave:
        case ChatEventType::Kick: {
            const char* colour = payload.EventType == ChatEventType::Join ? "#00FF00FF" : "#FF0000FF";
            const char* term = payload.EventType == ChatEventType::Join    ? "squadchat.joined"
                               : payload.EventType == ChatEventType::Leave ? "squadchat.leave"
                                                                           : "squadchat.kick";
            SquadChatEntry* row = spawn(SquadChatEntryType::Status);
            // The whole status sentence goes into the alias label; the message stays empty.
            if (row != nullptr)
                row->PopulateChatEntry("", alias + " <color=" + colour + ">" + Translate(term) + "</color>",
                                       time, payload.UserID, payload.ID, SquadChatEntryType::Status);
            return row;
        }
        default:
            if (Logger)
                Logger->LogError("Failed to handle chat event type {0}", static_cast<int>(payload.EventType));
            return nullptr;
    }
}

void SquadChatController::ClearAllChatEntries() {
    if (Logger) Logger->Log("ChatHistory:SquadChatController Clearing All Chat History");
    // Rows leave the list before they go back, and their pointers are dropped only after the loop.
    for (SquadChatEntry* row : _currentChatEntries) {
        row->GetTransform().SetParent(nullptr, false);
        if (DespawnChatEntry) DespawnChatEntry(row->EntryType, *row);
    }
    _currentChatEntries.clear();
    _chatData.clear();
    _currentSquadChatEntry = nullptr;
    _lastMessageTimeStamp = 0;
    _hasPartyChatBeenRequested = false;
    _hasPartyChatBeenReceived = false;
    _previousChatEventType = ChatEventType::Undefined;
    // Hides the view directly and not through ShowChat, so no alert count of 0 is reported for the
    // emptied chat.
    if (engine::IsAlive(_squadChatView)) _squadChatView->ToggleVisibility(false);
}

void SquadChatController::OnSquadChatDebugCommandReceived(online::SquadChatDebugMode mode) {
    if (!DevelopmentBuild) return;
    switch (mode) {
        case online::SquadChatDebugMode::Clear:
            ClearAllChatEntries();
            break;
        case online::SquadChatDebugMode::DupeTest:
            OnSubmitMessage("THIS IS TEST MESSAGE " + std::to_string(++_debugMessageID));
            if (RequestChatHisorySignal) RequestChatHisorySignal->Fire();
            OnSubmitMessage("THIS IS TEST MESSAGE " + std::to_string(++_debugMessageID));
            OnSubmitMessage("THIS IS TEST MESSAGE " + std::to_string(++_debugMessageID));
            break;
        case online::SquadChatDebugMode::StressTest: {
            // Sends 100 entries through the normal paths: 50 texts on the even steps and, where
            // the emoji signal is bound, 50 random emojis with ids 1 to 6 on the odd ones.
            std::mt19937 random{std::random_device{}()};
            std::uniform_int_distribution<std::int32_t> emoji(1, 6);
            for (int i = 0; i < 100; ++i) {
                if (i % 2 == 0)
                    OnSubmitMessage("STRESS TEST MESSAGE " + std::to_string(i));
                else if (MenuEmojiMessageSendEvent)
                    MenuEmojiMessageSendEvent->Fire(emoji(random));
            }
            break;
        }
    }
}

}  // namespace skyrend::ui
