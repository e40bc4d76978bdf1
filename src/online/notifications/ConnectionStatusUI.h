#pragma once
// In non-production builds, two status images: one for the notification connection and one for the
// squad connection, shown while the connection is being made or is missing and hidden once it is up.

#include <memory>

#include "data/settings/EnvironmentTarget.h"
#include "engine/Color.h"

namespace skyrend::online {

class IStatusImage {
public:
    virtual ~IStatusImage() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetColor(const engine::Color& color) = 0;
};

// Connecting and connected, as a connection's owner reports them.
class IConnectionState {
public:
    virtual ~IConnectionState() = default;
    virtual bool IsConnecting() const = 0;
    virtual bool IsConnected() const = 0;
};

class ConnectionStatusUI {
public:
    engine::Color ConnectingColor = engine::Color::Clear();
    engine::Color ConnectedColor = engine::Color::Clear();
    IStatusImage* RTNStatusImage = nullptr;
    IStatusImage* PartyStatusImage = nullptr;
    std::shared_ptr<IConnectionState> RTNService;
    std::shared_ptr<IConnectionState> PartyService;
    data::EnvironmentTarget Environment{};

    void Awake();
    void Tick();

private:
    void UpdateImage(IStatusImage* image, const IConnectionState* state) const;
};

}  // namespace skyrend::online
