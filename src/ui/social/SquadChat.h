#pragma once
// The squad chat of the menus: the panel that slides over every menu screen (rows of messages, emojis and
// join, leave and kick notices, a text field, send, close and emoji buttons), its rows, and the controller
// between the panel and the squad service. Consecutive messages of one sender within 60 s group into one
// row; the history is merged once per connection, above the rows already shown, without the messages
// already placed; at most 99 rows stay. Every row is attributed by the server's user id, its alias taken
// from the squad's member list (the payload's name only for a member who has left); aliases and texts
// are escaped before they reach the labels. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "online/party/PartyChatSignals.h"
#include "ui/menus/MenuBackInput.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::data {
class AlertService;
class ApplicationPausedSignal;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data
namespace skyrend::online {
enum class MatcherState : std::int32_t;
class MatcherStateChangedSignal;
class PartyService;
}  // namespace skyrend::online
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

// Registers `owner`'s `method` on `signal` (`on`), or takes it off; nothing without a signal.
template <class Signal, class Owner, class Method>
void ListenTo(const std::shared_ptr<Signal>& signal, Owner* owner, Method method, bool on) {
    if (!signal) return;
    if (on)
        signal->Register(owner, method);
    else
        signal->UnRegister(owner, method);
}

class AnimatedEmoji;
class AnimatedEmojiFactory;

enum class SquadChatEntryType : std::int32_t {
    SelfMessage = 0,
    OtherPlayerMessage = 1,
    SelfEmoji = 2,
    OtherPlayerEmoji = 3,
    Status = 4,
};

class SquadChatEntry : public zarvo::MonoPoolable {
public:
    engine::ui::Text* _messageText = nullptr;
    engine::ui::Text* _aliasText = nullptr;
    engine::ui::Text* _timeStampText = nullptr;

    std::string MessageID;
    SquadChatEntryType EntryType = SquadChatEntryType::SelfMessage;
    std::int32_t UserID = 0;
    std::int64_t TimeStamp = 0;

    // The alias and the message are shown as given (the controller escapes player text).
    void PopulateChatEntry(std::string_view messageText, std::string_view alias, std::string_view timeStamp,
                           std::int32_t userID, std::string_view messageID, SquadChatEntryType entryType);
    // A grouped message: a blank line, then the message.
    void AddText(std::string_view message, std::string_view time);
    void UpdateTimeStamp(std::string_view time);
    bool ContainsMessage(std::string_view message) const;
    const std::string& Text() const { return _text; }
    float EntrySize() const;

    void Release() override;

protected:
    std::string _text;
};

class EmojiChatEntry final : public SquadChatEntry {
public:
    engine::Transform* _emojiRoot = nullptr;
    // Gives a released row's emoji back to its pool (once).
    std::function<void(AnimatedEmoji*&)> ReturnEmoji;

    void Populate(std::string_view alias, std::string_view timeStamp, AnimatedEmoji* animatedEmoji,
                  std::int32_t userID, std::string_view messageID, SquadChatEntryType entryType);
    AnimatedEmoji* Emoji() const { return _emoji; }

    void Release() override;

private:
    AnimatedEmoji* _emoji = nullptr;
};

// The unread badge on the chat button.
class ChatNotification final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    engine::ui::Text* _newMessageCountText = nullptr;

    void Display(bool show);
    bool Shown() const;
    void SetMessageCountText(std::string_view text);
    std::string CountText() const;
};

class SquadChatView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float EndChatTypingTime = 5.0f;
    static constexpr float ChatTypingEventThrottle = 3.0f;

    engine::Transform* _contentRoot = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Button* _submitMessageButton = nullptr;
    engine::ui::InputField* _textInputField = nullptr;
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    engine::ui::Button* _externalTouchAreaButton = nullptr;
    engine::ui::ScrollRect* _scrollRect = nullptr;
    engine::ui::Button* _emojiMenuButton = nullptr;
    engine::GameObject* _emojiMenu = nullptr;
    std::vector<engine::ui::Button*> _emojiButtons;  // emoji ids 1 upward
    engine::ui::RectTransform* _contentRect = nullptr;

    // Injected.
    std::shared_ptr<online::MenuEmojiMessageSendEvent> MenuEmojiMessageSendEvent;
    std::shared_ptr<online::StartTypingSignal> StartTypingSignal;

    engine::Event<const std::string&> SubmitMessageButtonPressedEvent;
    engine::Event<> CloseButtonPressedEvent;
    engine::Event<> ExternalTouchAreaPressedEvent;

    bool Visible() const;
    float ContentHeight() const;
    void ToggleVisibility(bool show);
    void AddChatEntry(SquadChatEntry& row);
    void ResetChatTypingState();
    void CloseEmojiMenu();
    void SubmitText();
    void OnInputFieldValueChanged();
    void OnEmojiPressed(std::int32_t emojiID);
    // The frame's typing timers; Update runs it with the frame time.
    void Tick(float seconds);
    bool TypingAnnounced() const { return _hasStartedTyping; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _chatTypingStartedElapsedTime = 0.0f;
    bool _hasStartedTyping = false;
    float _chatTypingEventThrottleElapsedTime = 0.0f;
    bool _scrollPending = false;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    std::optional<engine::EventToken> _valueChanged;
    std::optional<engine::EventToken> _submitted;
};

// The displayed duration of `seconds` followed by " " and "squadchat.ago".
std::string ChatAgoText(std::int32_t seconds, const zarvo::ILocalization* localization);
// A row's label age: (now - stamp) rounded to the nearest 10 s, halves to even.
std::int64_t ChatRowAge(std::int64_t now, std::int64_t stamp);

class SquadChatController final : public zarvo::IInitialize,
                                  public zarvo::ITickable,
                                  public zarvo::IDisposable {
public:
    static constexpr float ChatRefreshInterval = 60.0f;
    static constexpr std::int64_t TimeUntilNewEntryIsCreated = 60;
    static constexpr std::size_t SquadChatEntryLimit = 100;

    explicit SquadChatController(SquadChatView* view);

    // Injected; each may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<online::SquadChatMessageSend> SquadChatMessageSend;
    std::shared_ptr<online::SquadChatMessageReceived> SquadChatMessageReceived;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<online::ToggleSquadChatVisibilitySignal> ToggleSquadChatVisibilitySignal;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<AnimatedEmojiFactory> EmojiFactory;
    std::shared_ptr<online::HistoryMessageReceivedEvent> HistoryMessageReceivedEvent;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<online::RequestChatHistorySignal> RequestChatHisorySignal;
    std::shared_ptr<online::PartyConnectionStateChangeSignal> PartyConnectionStateChanged;
    std::shared_ptr<online::DebugSquadChatSignal> DebugSquadChatSignal;
    std::shared_ptr<online::MenuEmojiMessageSendEvent> MenuEmojiMessageSendEvent;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<online::MatcherStateChangedSignal> MatcherStateChanged;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // The rows by type, from their layouts; and their return.
    std::function<SquadChatEntry*(SquadChatEntryType)> SpawnChatEntry;
    std::function<void(SquadChatEntryType, SquadChatEntry&)> DespawnChatEntry;
    // The member list's alias of a user; none for a user not in the squad.
    std::function<std::optional<std::string>(std::int32_t)> MemberAlias;
    // Sounds; each may be empty. Frame time for the tick.
    std::function<void()> ChatBubbleAudio, ChatBubbleAudioReceived, EmojiBubbleAudio,
        EmojiBubbleAudioReceived;
    // The developer commands take effect only in development builds.
    bool DevelopmentBuild = false;
    // The back input's place of the chat, held while the controller lives.
    MenuBackInput::Registration BackRegistration;

    void Initialize() override;
    void Dispose() override;
    void Tick() override;
    void Advance(float seconds);

    bool Visible() const;
    void ShowChat(bool show);
    void ClearAllChatEntries();
    void RefreshTimeStamps();

    void OnSquadChatMessageReceived(const online::PartyChatPayload& payload) { PopulateChat(payload); }
    void OnSubmitMessage(const std::string& text);
    void OnSquadChatVisibilityToggled() { ShowChat(!Visible()); }
    void OnChatHistoryReceived(const online::ChatHistoryPayload& history);
    void OnPartyConnectionStateChanged(bool connected);
    void OnMenuChanged(const app::MenuChangeData& change);
    void OnSquadChatDebugCommandReceived(online::SquadChatDebugMode mode);
    void OnApplicationPaused(bool paused);
    void OnMatcherStateChanged(online::MatcherState state);

    // The sender of a payload by the server's user id: the local player's alias, a member's from the squad's
    // list, else (a member who left) the payload's name.
    std::string AliasOf(const online::PartyChatPayload& payload) const;
    const std::vector<SquadChatEntry*>& Entries() const { return _currentChatEntries; }
    std::size_t PlacedPayloads() const { return _chatData.size(); }

private:
    void PopulateChat(const online::PartyChatPayload& payload);
    SquadChatEntry* GetSquadEntry(const online::PartyChatPayload& payload, const std::string& alias);
    std::string Translate(std::string_view key) const;
    void Listen(bool on);
    void SetChildIndex(SquadChatEntry& row, int index);

    SquadChatView* _squadChatView = nullptr;
    SquadChatEntry* _currentSquadChatEntry = nullptr;
    std::int64_t _lastMessageTimeStamp = 0;
    std::vector<SquadChatEntry*> _currentChatEntries;
    float _refreshTimeElapsed = 0.0f;
    online::ChatEventType _previousChatEventType = online::ChatEventType::Undefined;
    bool _hasPartyChatBeenRequested = false;
    bool _hasPartyChatBeenReceived = false;
    int _debugMessageID = 0;
    std::vector<online::PartyChatPayload> _chatData;
    bool _isChatHistoryBeingProcessed = false;
    bool _listening = false;
    std::vector<engine::EventToken> _viewTokens;
};

}  // namespace skyrend::ui
