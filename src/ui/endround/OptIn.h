#pragma once
// The play-again opt-in: one row per player of the local player's team with badge, name, vote and the
// speech bubble where the emojis that player sends play (each emoji goes back to its pool once: when the
// next one replaces it, when its bubble has closed, or before its row goes).
// OrderOptInRows chooses and orders the rows (the local player last, preceded by its squad, strangers'
// squads before them by code, rows without a code last) with a strict weak ordering kept stable;
// OptInLayoutTrigger names the view's arrangement from the rows' invite codes. Invite codes only compare:
// they are never shown or logged. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "game/server/RematchOptIn.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/endround/EndRoundReveals.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::ui {

class AnimatedEmoji;
class AnimatedEmojiFactory;
class EmojiChatBubble;

// The rows a team's opt-in shows, in display order (a custom game shows none).
std::vector<OptInPlayerData> OrderOptInRows(const std::optional<OptInPlayerData>& local,
                                            const std::vector<OptInPlayerData>& players, bool isCustom);
// The trigger of the rows' squads: "Full", "Last3", "Split", "Last2", "First3", "Mid2", "First2", "Default".
const char* OptInLayoutTrigger(const std::vector<OptInPlayerData>& rows);

class OptInEntry final : public zarvo::ZarvoBehaviour {
public:
    UiAnimator* _animator = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::GameObject* _passHolderEffect = nullptr;
    engine::GameObject* _localMarker = nullptr;
    EmojiChatBubble* _chatBubble = nullptr;
    std::shared_ptr<zarvo::IZarvoLog> Log;

    std::int32_t PlayerID = 0;
    std::int32_t UserID = 0;
    bool IsLocalPlayer = false;
    game::OptInVote OptInVote = game::OptInVote::Waiting;

    void Populate(std::int32_t playerID, const std::string& playerName, bool isLocalPlayer,
                  bool isPassHolder);
    void SetOptInStatus(game::OptInVote vote);
    // Plays `emoji` in the row's bubble (nothing without one).
    void PlayEmoji(AnimatedEmoji* emoji);
    EmojiChatBubble* ChatBubble() const { return _chatBubble; }
};

class OptInView final : public zarvo::ZarvoBehaviour {
public:
    UiAnimator* _animator = nullptr;
    RowFactory _template;
    engine::Transform* _contentRoot = nullptr;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    // The menus scene's emoji pools, taken from the scene the first time a row needs them.
    std::shared_ptr<AnimatedEmojiFactory> EmojiFactory;
    std::function<std::shared_ptr<AnimatedEmojiFactory>()> FindEmojiFactory;

    void Populate(const std::vector<OptInPlayerData>& rows);
    // A fresh emoji of `emojiID` on the row of `playerID`, only when that row's player is `userID` (the
    // server's stamp of the sender, so a message naming another player's id plays nowhere); nothing when no
    // row has that player.
    void PlayEmoji(std::int32_t emojiID, std::int32_t playerID, std::int32_t userID);
    void SetOptInStatus(std::int32_t playerID, game::OptInVote vote);
    void TurnUndecidedsToNos(bool leaveLocalPlayerUndecided);
    const std::vector<OptInEntry*>& Rows() const { return _rows; }

protected:
    void OnDestroy() override;

private:
    void ClearRows();
    AnimatedEmojiFactory* Factory();

    std::vector<OptInEntry*> _rows;
};

}  // namespace skyrend::ui
