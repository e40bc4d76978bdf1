#pragma once
// The line under the scoreboard naming the match's spectators: the translated "customgame.spectators"
// followed by the names in the room's order, empty while nobody spectates. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/client/GameSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class SpectatorListView final : public zarvo::ZarvoBehaviour,
                                public zarvo::IInitialize,
                                public zarvo::IDisposable {
public:
    static constexpr const char* SpectatorsTerm = "customgame.spectators";

    engine::ui::Text* Text = nullptr;  // designer value

    // Injected before Initialize.
    std::shared_ptr<online::SpectateListChangedSignal> SpectateListChangedSignal;
    std::shared_ptr<const online::ISkyrendClientService> ClientService;

    void Initialize() override;
    void Dispose() override;
    void OnSpectateListChanged(const std::vector<std::string>& spectators);

private:
    bool _listening = false;
};

}  // namespace skyrend::hud
