#pragma once
// The squad test screen of development builds (screen PartyTest, pushed by the home screen's squad test
// button, which release builds hide, and which release builds do not make): joins a squad by id or code,
// leaves, drops and resumes the connection, invites, cancels, kicks, chats, readies and unreadies, and
// shows the squad's members and the newest 15 raw squad events. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/party/PartyEventType.h"
#include "ui/menus/MenuView.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace skyrend::online {
class PartyService;
}
namespace vireo {
class IVireoService;
}

namespace skyrend::ui {

// Hides its object in release builds.
class DevelopmentOnly final : public zarvo::ZarvoBehaviour {
protected:
    void Awake() override;
};

// The members' block of the test screen, or "NOT CONNECTED".
std::string PartyUserListText(const online::PartyService* party);
// A user id typed into the test screen: a decimal integer, else none.
std::optional<std::int32_t> TypedUserID(const std::string& text);

class PartyMenu final : public MenuView {
public:
    static constexpr std::size_t MaxLogs = 15;

    engine::ui::InputField* _joinPartyIDField = nullptr;
    engine::ui::InputField* _joinInviteCodeField = nullptr;
    engine::ui::InputField* _userIDField = nullptr;
    engine::ui::InputField* _chatField = nullptr;
    engine::ui::Text* _userListText = nullptr;
    engine::ui::Text* _logText = nullptr;
    std::vector<std::pair<std::string, engine::ui::Button*>> _buttons;  // by operation name

    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<vireo::IVireoService> VireoService;

    const std::deque<std::string>& Logs() const { return _logs; }
    void RefreshUserList();
    void OnDebugEvent(online::PartyEventType type, std::string json);
    void OnDisconnected();
    void Run(const std::string& operation);

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnDestroy() override;

private:
    std::string Field(engine::ui::InputField* field) const;

    std::deque<std::string> _logs;
    bool _listening = false;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
};

}  // namespace skyrend::ui
