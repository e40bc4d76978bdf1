#pragma once
// The running match as matchmaking and the squad service read it: a view on the project's one client game
// service, found on first use. The view is made while the container is still making the services that
// hold it (the netcode service pulls the matchmaking service, which pulls this view), so it must not make
// the client game service then: that one is being made further up the same chain, and asking for it
// would make a second.

#include <functional>
#include <memory>

#include "online/matchmaking/MatcherInterfaces.h"

namespace skyrend::online {

class ISkyrendClientService;

class MatchmakingClientView final : public IMatchmakingClient {
public:
    using Find = std::function<std::shared_ptr<ISkyrendClientService>()>;
    explicit MatchmakingClientView(Find find) : _find(std::move(find)) {}

    bool Connected() const override;
    bool HasLocalPlayer() const override;
    bool LocalPlayerHasTeam() const override;
    std::optional<std::int32_t> GameModeState() const override;
    std::optional<std::string> ServerID() const override;
    void SendPingsForMatching(const RegionPings& pings) override;
    std::optional<std::uint16_t> LocalPlayerID() const override;

    // The viewed service; none when the container holds none.
    ISkyrendClientService* Service() const;

private:
    Find _find;
    mutable std::shared_ptr<ISkyrendClientService> _service;
};

}  // namespace skyrend::online
