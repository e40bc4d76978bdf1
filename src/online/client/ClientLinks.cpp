/*
 * Connects the match core's message handlers to the netcode service through one Relay per message
 * type. The first listener of a type creates and registers its Relay; later ones join it. Removing
 * a listener leaves the Relay registered, even when empty, until the destructor. OnMessage runs
 * handlers in ascending id order, which is the order they were added.
 */
#include "online/client/ClientLinks.h"

#include <vector>

namespace skyrend::online {

VireoMatchClient::~VireoMatchClient() {
    // The service was given raw Relay pointers, so it must outlive this object.
    for (auto& [type, relay] : _relays)
        _service.RemoveMessageListener(type, vireo::GameClientMessageHandler(relay.get(), &Relay::OnMessage));
}

game::IMatchClient::ListenerID VireoMatchClient::AddMessageListener(std::uint16_t type,
                                                                    MessageHandler handler) {
    std::unique_ptr<Relay>& relay = _relays[type];
    if (!relay) {
        relay = std::make_unique<Relay>();
        _service.AddMessageListener(type, vireo::GameClientMessageHandler(relay.get(), &Relay::OnMessage));
    }
    const ListenerID id = _nextID++;
    relay->handlers.emplace(id, std::move(handler));
    return id;
}

void VireoMatchClient::RemoveMessageListener(std::uint16_t type, ListenerID listener) {
    auto found = _relays.find(type);
    if (found != _relays.end()) found->second->handlers.erase(listener);
}

void VireoMatchClient::Relay::OnMessage(std::reference_wrapper<vireo::DataReader> reader) {
    // Each handler reads the message from its start.
    const vireo::DataReader::ReaderState start = reader.get().GetState();
    for (auto& [id, handler] : handlers) {
        reader.get().SetState(start);
        handler(reader.get());
    }
}

}  // namespace skyrend::online
