#pragma once
// The shared pieces of the screens that list other players: presence as online and in-game flags, the
// localised status line and friend-button label of a row, the same-game test, sending a friend request with
// its toasts, and FriendUI, the player block of a row. Player text (the alias) reaches the row's labels
// inert as markup.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/webservices/Response.h"
#include "data/webservices/UserPresenceData.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/overlays/MenuToast.h"

namespace engine {
class Sprite;
struct Color;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
}
namespace skyrend::data {
class RequestFriendResponse;
}

namespace skyrend::ui {

struct OnlineStatus {
    bool Online = false;
    bool InGame = false;
};

struct UserUtils {
    static OnlineStatus GetOnlineStatus(const data::UserPresenceData* status);
    // `gameModeName` is the running mode's localised name (empty without one).
    static void SetOnlineText(engine::ui::Text* text, const zarvo::CustomColors* customColors,
                              const std::string& gameModeName, const data::UserPresenceData* status);
    static bool IsInSameGame(const data::UserPresenceData* presence, const std::string& serverID);
    static void SetFriendText(engine::ui::Text* text, bool isFriend, bool hasSentFriendRequest);

    using SendFriendRequest =
        std::function<void(std::int32_t userID, data::ResponseHandler<data::RequestFriendResponse> answered)>;
    // (own user id, own level, target user id, target level).
    using FriendRequestSent = std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>;
    struct Sender {
        std::int32_t UserID = 0;
        std::int32_t LevelID = 0;
    };
    static void AddFriend(IMenuToast* toast, const SendFriendRequest& send, Sender self,
                          const FriendRequestSent& telemetry, std::int32_t userID, std::int32_t userLevel,
                          data::ResponseHandler<data::RequestFriendResponse> onResponse);
};

class FriendUI final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be missing.
    engine::ui::Image* BadgeImage = nullptr;
    engine::ui::Image* OnlineStatusImage = nullptr;
    engine::ui::Image* RarityFrame = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* PlayerID = nullptr;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;

    void Populate(std::shared_ptr<engine::Sprite> badge, const std::string& alias, bool online, bool inGame);
    void SetOnline(bool online, bool inGame);
    void SetNameColor(const engine::Color& color);
    void SetPlayerID(const std::string& playerID);
    void SetBadgeRarityTint(const engine::Color& color);
};

}  // namespace skyrend::ui
