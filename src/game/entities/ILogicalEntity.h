#pragma once
// An entity linked to a simulation core. Entities talk to each other through typed messages: SendMessage
// delivers a message to the entity only when it handles that message type (IMessageHandler of it).

namespace skyrend::game {

class SkyrendGameCore;

template <class M>
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    virtual void ReceiveMessage(const M& message) = 0;
};

class ILogicalEntity {
public:
    virtual ~ILogicalEntity() = default;

    // Links the entity to `core` and runs its start hook.
    virtual void InitEntity(SkyrendGameCore& core) = 0;
    // None while pooled.
    virtual SkyrendGameCore* GameInstance() const = 0;

    template <class M>
    void SendMessage(const M& message) {
        if (auto* handler = dynamic_cast<IMessageHandler<M>*>(this)) handler->ReceiveMessage(message);
    }
};

}  // namespace skyrend::game
