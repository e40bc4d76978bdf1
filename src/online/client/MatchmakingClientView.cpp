/*
 * Answers matchmaking's questions by forwarding each to the client game service, which it looks up
 * on the first call and then keeps. While the lookup yields nothing, the answers are false or none
 * and pings are dropped.
 */
#include "online/client/MatchmakingClientView.h"

#include <map>

#include "online/client/ISkyrendClientService.h"

namespace skyrend::online {

ISkyrendClientService* MatchmakingClientView::Service() const {
    // Only a found service is kept: after a null result the next call searches again. An empty
    // finder is skipped, since calling it would throw.
    if (!_service && _find) _service = _find();
    return _service.get();
}

bool MatchmakingClientView::Connected() const {
    const ISkyrendClientService* service = Service();
    return service != nullptr && service->Connected();
}

bool MatchmakingClientView::HasLocalPlayer() const {
    const ISkyrendClientService* service = Service();
    return service != nullptr && service->LocalPlayer() != nullptr;
}

bool MatchmakingClientView::LocalPlayerHasTeam() const {
    const ISkyrendClientService* service = Service();
    // Each test guards the next, so a missing service or player gives false, as does a player
    // whose team is None.
    return service != nullptr && service->LocalPlayer() != nullptr &&
           service->LocalPlayer()->Team != GameTeam::None;
}

std::optional<std::int32_t> MatchmakingClientView::GameModeState() const {
    const ISkyrendClientService* service = Service();
    return service != nullptr ? service->GameModeState() : std::nullopt;
}

std::optional<std::string> MatchmakingClientView::ServerID() const {
    const ISkyrendClientService* service = Service();
    // An empty id becomes none, so callers never receive an empty string.
    if (service == nullptr || service->ServerID().empty()) return std::nullopt;
    return service->ServerID();
}

void MatchmakingClientView::SendPingsForMatching(const RegionPings& pings) {
    ISkyrendClientService* service = Service();
    if (service == nullptr) return;
    // A region named twice keeps its first time, as the pass recorded it.
    std::map<std::string, std::int32_t> byName;
    // With NA at 40 and then NA at 55, try_emplace leaves 40 in place.
    for (const auto& [region, milliseconds] : pings) byName.try_emplace(region, milliseconds);
    service->SendPingsForMatching(byName);
}

std::optional<std::uint16_t> MatchmakingClientView::LocalPlayerID() const {
    const ISkyrendClientService* service = Service();
    if (service == nullptr || service->LocalPlayer() == nullptr) return std::nullopt;
    return service->LocalPlayer()->PlayerID;
}

}  // namespace skyrend::online
