#pragma once
// The chat's history as the project keeps it between scenes: the gameplay scene's chat leaves its lines here
// when the scene goes and the next one shows them again, with the time each had left. Joining or leaving a
// game room empties it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::hud {

struct AnimatedEmoji;

// One history line, oldest first in the history.
struct ChatLineRecord {
    std::string Text;  // the label's text as shown (player text already escaped); for an emoji line, none
    engine::Color Colour = engine::Color::White();
    float Duration = 0.0f;  // display time
    float Timer = 0.0f;     // time counted so far
    bool Shown = false;
    std::shared_ptr<const AnimatedEmoji> Emoji;  // an emoji line's emoji
    std::string Owner;                           // an emoji line's sender, as it arrived
};

class ChatHistory final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    // Injected; either may be missing.
    std::shared_ptr<vireo::JoinedRoomSignal> JoinedRoomSignal;
    std::shared_ptr<vireo::LeftRoomSignal> LeftRoomSignal;

    std::vector<ChatLineRecord> Lines;

    void Initialize() override;
    void Dispose() override;
    void Clear() { Lines.clear(); }

private:
    void OnJoinedRoom(const vireo::DataReader::ReaderState&,
                      const std::reference_wrapper<vireo::DataReader>&) {
        Clear();
    }
    void Listen(bool add);

    bool _listening = false;
};

// The project's chat history, one for the whole run.
class ChatHistoryInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
