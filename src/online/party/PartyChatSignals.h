#pragma once
// The squad chat signals the social screens bind; the squad service listens to and fires only the bound
// ones, and works without any.

#include <cstdint>
#include <string>

#include "foundation/signals/Signal.h"
#include "online/party/PartyPayloads.h"

namespace skyrend::online {

class PartyConnectionStateChangeSignal : public zarvo::Signal<bool> {};
class SquadChatMessageSend : public zarvo::Signal<std::string> {};
class SquadChatMessageReceived : public zarvo::Signal<PartyChatPayload> {};
class HistoryMessageReceivedEvent : public zarvo::Signal<ChatHistoryPayload> {};
class RequestChatHistorySignal : public zarvo::Signal<> {};
class StartTypingSignal : public zarvo::Signal<bool> {};
class MenuEmojiMessageSendEvent : public zarvo::Signal<std::int32_t> {};
// The top bar's chat button shows or hides the squad chat.
class ToggleSquadChatVisibilitySignal : public zarvo::Signal<> {};
// The developer console's squad chat command, fired only while the squad is connected.
enum class SquadChatDebugMode : std::int32_t { Clear = 0, DupeTest = 1, StressTest = 2 };
class DebugSquadChatSignal : public zarvo::Signal<SquadChatDebugMode> {};

// The bound ones; each may be absent.
struct PartyChatSignals {
    std::shared_ptr<PartyConnectionStateChangeSignal> ConnectionStateChange;
    std::shared_ptr<SquadChatMessageSend> MessageSend;
    std::shared_ptr<SquadChatMessageReceived> MessageReceived;
    std::shared_ptr<HistoryMessageReceivedEvent> HistoryReceived;
    std::shared_ptr<RequestChatHistorySignal> RequestHistory;
    std::shared_ptr<StartTypingSignal> StartTyping;
    std::shared_ptr<MenuEmojiMessageSendEvent> EmojiSend;
};

}  // namespace skyrend::online
