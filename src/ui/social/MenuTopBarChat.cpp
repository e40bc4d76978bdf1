/*
 * Drives the squad chat button above the menus. Signals for the squad's connection, incoming
 * messages, chat history, menu changes and app pauses arrive through Listen and steer the button,
 * its unread badge and the preview bubble. The button's visibility joins what the connection last
 * said with the top bar's hide flag, so one can change without losing the other.
 * _pendingMessageCount carries the unread number between single messages, history and presses.
 * Advance, called from Update, runs two timers: the wait after a resume and the life of a text
 * preview.
 */
#include "ui/social/MenuTopBarChat.h"

#include "app/scenes/SceneSignals.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "online/party/PartyService.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/SquadChat.h"

namespace skyrend::ui {

// With max 100, a count of 99 gives "99", while 100 and 250 both give "99+".
std::string UnreadCountText(std::int32_t count, std::int32_t max) {
    return count >= max ? std::to_string(max - 1) + "+" : std::to_string(count);
}

void TopBarChatBubble::PopulateMessage(std::string_view message, std::string_view alias) {
    Visible = true;
    if (_bubble != nullptr) _bubble->SetActive(true);
    if (_messageText != nullptr) _messageText->SetText(std::string(message));
    if (_aliasText != nullptr) _aliasText->SetText(std::string(alias));
}

void TopBarChatBubble::PopulateEmoji(AnimatedEmoji* emoji, std::string_view alias) {
    Visible = true;
    if (_bubble != nullptr) _bubble->SetActive(true);
    // The bubble is shared by both kinds of preview, so the words of an earlier text message have
    // to go before the emoji is shown.
    if (_messageText != nullptr) _messageText->SetText("");
    if (_emojiRoot != nullptr && emoji != nullptr) {
        // Position and scale are set after the parent, since they are relative to it.
        emoji->GetTransform().SetParent(_emojiRoot, false);
        emoji->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        emoji->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (_aliasText != nullptr) _aliasText->SetText(std::string(alias));
}

void TopBarChatBubble::DisableChatBubble() {
    Visible = false;
    if (_bubble != nullptr) _bubble->SetActive(false);
}

void MenuTopBarChat::Awake() {
    ZarvoBehaviour::Awake();
    if (_chatButton != nullptr) _click = _chatButton->onClick.Add([this] { OnChatButtonPressed(); });
    if (_chatNotification != nullptr) _chatNotification->Display(false);
    if (_topBarChatBubble != nullptr) _topBarChatBubble->DisableChatBubble();
}

void MenuTopBarChat::Start() {
    Listen(true);
    // The connection is read once by hand, so a squad that connected before the subscription still
    // gets its button.
    RefreshChatVisibility(PartyService && PartyService->IsConnected());
}

void MenuTopBarChat::OnDestroy() {
    Listen(false);
    // The button can be destroyed before this object, so it is touched only while alive.
    if (_click && engine::IsAlive(_chatButton)) _chatButton->onClick.Remove(*_click);
    ReturnPreviewEmoji();
    ZarvoBehaviour::OnDestroy();
}

void MenuTopBarChat::Listen(bool on) {
    // Repeated calls with the same value do nothing, which keeps a handler from being registered
    // twice.
    if (on == _listening) return;
    _listening = on;
    ListenTo(PartyConnectionStateChanged, this, &MenuTopBarChat::OnPartyConnectionStateChanged, on);
    ListenTo(SquadChatMessageReceived, this, &MenuTopBarChat::OnSquadChatMessageReceived, on);
    ListenTo(HistoryMessageReceivedEvent, this, &MenuTopBarChat::OnSquadChatHistoryReceived, on);
    ListenTo(MenuChangedSignal, this, &MenuTopBarChat::OnMenuChanged, on);
    ListenTo(ApplicationPausedSignal, this, &MenuTopBarChat::OnApplicationPaused, on);
}

bool MenuTopBarChat::ChatButtonShown() const {
    return _chatButton != nullptr && _chatButton->GetGameObject().ActiveSelf();
}

void MenuTopBarChat::OnChatButtonPressed() {
    if (ToggleSquadChatVisibilitySignal) ToggleSquadChatVisibilitySignal->Fire();
    if (_chatNotification != nullptr) _chatNotification->Display(false);
    _pendingMessageCount = 0;
    if (_chatMenuOpenAudioEvent) _chatMenuOpenAudioEvent();
}

void MenuTopBarChat::OnPartyConnectionStateChanged(bool connected) {
    RefreshChatVisibility(connected);
}

// While _autoRefresh is off, from a pause until the wait after the resume ends, the call is
// dropped and the button stays as it was. Advance asks the service again afterwards, so the
// dropped value is not needed.
void MenuTopBarChat::RefreshChatVisibility(bool show) {
    if (!_autoRefresh || _chatButton == nullptr) return;
    _connectedShown = show;
    _chatButton->GetGameObject().SetActive(_connectedShown && !_hidden);
}

void MenuTopBarChat::SetHidden(bool hidden) {
    _hidden = hidden;
    // This ignores _autoRefresh on purpose of the rule that hiding applies at once; the stored
    // connection state decides what comes back when the bar is shown again.
    if (_chatButton != nullptr) _chatButton->GetGameObject().SetActive(_connectedShown && !_hidden);
}

void MenuTopBarChat::OnSquadChatHistoryReceived(const online::ChatHistoryPayload& history) {
    const auto length = static_cast<std::int32_t>(history.ChatHistory.size());
    if (AlertService && AlertService->HasAnyAlertsOfType(data::AlertType::SquadChatMessage)) {
        // The seen count belongs to one stored squad. With 12 messages in the history and 9 seen
        // in the same squad, 3 are unread; for another squad the seen count is taken as 0 and all
        // 12 are. A result of 0 or less leaves the badge untouched.
        const bool sameSquad = PartyService && SeenPartyID && PartyService->PartyID() == SeenPartyID();
        const std::int32_t seen = sameSquad ? AlertService->GetSquadChatMessageAlerts() : 0;
        const std::int32_t unread = length - seen;
        if (unread >= 1) UpdateMessageAlerts(unread);
        return;
    }
    UpdateMessageAlerts(length);
}

// The count replaces the pending one and is not added to it, so callers pass the total. Zero or
// less is ignored and does not hide the badge; OnChatButtonPressed does that.
void MenuTopBarChat::UpdateMessageAlerts(std::int32_t count) {
    if (_chatNotification == nullptr || count <= 0) return;
    _pendingMessageCount = count;
    _chatNotification->SetMessageCountText(UnreadCountText(count, MessageAlertMax));
    _chatNotification->Display(true);
}

void MenuTopBarChat::ReturnPreviewEmoji() {
    if (_currentPlayingEmoji == nullptr) return;
    // The handler is removed before the emoji goes back to the factory, so it no longer reports to
    // this preview. Clearing the pointer at the end makes a second call harmless.
    if (_emojiToken && engine::IsAlive(_currentPlayingEmoji))
        _currentPlayingEmoji->EmojiAnimationCompleteEventHandler.Remove(*_emojiToken);
    _emojiToken.reset();
    if (EmojiFactory) ReturnEmoji(*EmojiFactory, _currentPlayingEmoji);
    _currentPlayingEmoji = nullptr;
}

void MenuTopBarChat::OnSquadChatMessageReceived(const online::PartyChatPayload& payload) {
    // With the chat open, a message is neither counted nor previewed.
    if (ChatVisible && ChatVisible()) return;
    _currenChatEventType = payload.EventType;
    ++_pendingMessageCount;
    // Each counted message restarts the clock, so a text that replaces another gets its full 5 s.
    _previewElapsed = 0.0f;
    UpdateMessageAlerts(_pendingMessageCount);
    if (_topBarChatBubble == nullptr) return;
    const std::string alias = engine::EscapeMarkup(SenderAlias ? SenderAlias(payload) : payload.Name);
    if (payload.EventType == online::ChatEventType::Emoji && _screen != vireo::ScreenId::Home) {
        ReturnPreviewEmoji();
        _currentPlayingEmoji = EmojiFactory ? EmojiFactory->SpawnEmoji(payload.EmojiID) : nullptr;
        if (_currentPlayingEmoji == nullptr) return;
        // Advance times text previews only, so an emoji preview is closed by the end of its own
        // animation.
        _emojiToken = _currentPlayingEmoji->EmojiAnimationCompleteEventHandler.Add([this](AnimatedEmoji&) {
            _topBarChatBubble->DisableChatBubble();
            ReturnPreviewEmoji();
        });
        _topBarChatBubble->PopulateEmoji(_currentPlayingEmoji, alias);
    } else if (payload.EventType == online::ChatEventType::Message) {
        _topBarChatBubble->PopulateMessage(engine::EscapeMarkup(payload.Message), alias);
    }
}

void MenuTopBarChat::OnMenuChanged(const app::MenuChangeData& change) {
    _screen = change.NewScreen;
    RefreshChatVisibility(PartyService && PartyService->IsConnected());
}

void MenuTopBarChat::OnApplicationPaused(bool paused) {
    if (paused) {
        _autoRefresh = false;
        // A new pause cancels a wait still running, so refreshing does not start again in the
        // background.
        _resumeIn.reset();
        return;
    }
    _resumeIn = 1.0f;
}

void MenuTopBarChat::Advance(float seconds) {
    if (_resumeIn) {
        *_resumeIn -= seconds;
        if (*_resumeIn <= 0.0f) {
            _resumeIn.reset();
            _autoRefresh = true;
            RefreshChatVisibility(PartyService && PartyService->IsConnected());
        }
    }
    if (_topBarChatBubble != nullptr && _topBarChatBubble->Visible &&
        _currenChatEventType == online::ChatEventType::Message) {
        _previewElapsed += seconds;
        if (_previewElapsed >= TopBarChatBubbleDisplayTime) {
            _topBarChatBubble->DisableChatBubble();
            _previewElapsed = 0.0f;
        }
    }
}

void MenuTopBarChat::Update() {
    Advance(engine::Time::DeltaTime());
}

}  // namespace skyrend::ui
