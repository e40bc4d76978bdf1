/*
 * Chooses and orders the opt-in rows, builds their entries and routes votes and emojis to them by
 * player id. OptInView::Populate expects its list in the order OrderOptInRows gives: it takes the
 * last row as the local player's, and OptInLayoutTrigger finds squads only where their rows are
 * adjacent. Each entry keeps its own vote, which TurnUndecidedsToNos reads to find the rows still
 * waiting. ClearRows runs before each rebuild and on destruction, so that pooled emojis leave the
 * rows before these are destroyed.
 */
#include "ui/endround/OptIn.h"

#include <algorithm>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

namespace {

// Compares the team values as bit masks: 1 and 3 share a bit and match, 1 and 2 don't, and a value
// of 0 matches nothing, not even another 0.
bool Team(const OptInPlayerData& a, const OptInPlayerData& b) {
    return (static_cast<std::uint8_t>(a.Team) & static_cast<std::uint8_t>(b.Team)) != 0;
}

// same(i, j): code i is set, not empty and equals code j.
bool Same(const std::vector<OptInPlayerData>& rows, std::size_t i, std::size_t j) {
    const auto code = [&](std::size_t k) -> const std::optional<std::string>& {
        // An index past the end reads as a row without a code, so the layout can ask about four
        // rows when the list is shorter. The static gives the returned reference something that
        // outlives the call.
        static const std::optional<std::string> none;
        return k < rows.size() ? rows[k].PartyInviteCode : none;
    };
    return code(i) && !code(i)->empty() && code(i) == code(j);
}

}  // namespace

std::vector<OptInPlayerData> OrderOptInRows(const std::optional<OptInPlayerData>& local,
                                            const std::vector<OptInPlayerData>& players, bool isCustom) {
    std::vector<OptInPlayerData> rows;
    if (isCustom) return rows;
    if (local) rows.push_back(*local);
    for (const OptInPlayerData& row : players) {
        // The local player is already in the list, so a second copy among the players is dropped
        // along with other teams. Without a local player there is no team to compare, and every
        // player stays.
        if (local && (row.PlayerID == local->PlayerID || !Team(row, *local))) continue;
        rows.push_back(row);
    }
    // The local row last; before it the rows that share its code (for a player without a squad, the other
    // rows without one); first the others by code, rows without a code after them.
    const std::optional<std::string> localCode = local ? local->PartyInviteCode : std::nullopt;
    const auto key = [&](const OptInPlayerData& row) {
        const int group =
            local && row.PlayerID == local->PlayerID ? 2 : (row.PartyInviteCode == localCode ? 1 : 0);
        // Tuples compare left to right, and false sorts before true, so rows with a code precede
        // those without. With local code "B" and others "C", none, "B", the keys give C, none, B,
        // local.
        return std::make_tuple(group, !row.PartyInviteCode.has_value(),
                               row.PartyInviteCode.value_or(std::string()));
    };
    // Squad members have equal keys; the stable sort keeps them in the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const OptInPlayerData& a, const OptInPlayerData& b) { return key(a) < key(b); });
    return rows;
}

// The names count from the end of the list, where the local player is: rows 2 and 3 together are
// "First2", rows 0 and 1 "Last2". The larger groups must be tested first, since a full squad also
// satisfies the pair tests. Codes A, A, B, B give s01 and s23 without s02, hence "Split".
const char* OptInLayoutTrigger(const std::vector<OptInPlayerData>& rows) {
    const bool s01 = Same(rows, 0, 1), s02 = Same(rows, 0, 2), s03 = Same(rows, 0, 3);
    const bool s12 = Same(rows, 1, 2), s23 = Same(rows, 2, 3);
    if (s01 && s02) return s03 ? "Full" : "Last3";
    if (s01) return s23 ? "Split" : "Last2";
    if (s12) return s23 ? "First3" : "Mid2";
    if (s23) return "First2";
    return "Default";
}

void OptInEntry::Populate(std::int32_t playerID, const std::string& playerName, bool isLocalPlayer,
                          bool isPassHolder) {
    PlayerID = playerID;
    IsLocalPlayer = isLocalPlayer;
    if (_nameText != nullptr) _nameText->SetText(playerName);
    if (_passHolderEffect != nullptr) _passHolderEffect->SetActive(isPassHolder);
    if (_localMarker != nullptr) _localMarker->SetActive(isLocalPlayer);
}

void OptInEntry::SetOptInStatus(game::OptInVote vote) {
    // An inactive entry ignores the vote altogether: its stored vote stays as it was and no
    // trigger is set.
    if (!IsActiveAndEnabled()) return;
    const char* trigger = nullptr;
    switch (vote) {
        case game::OptInVote::Waiting:
            trigger = "Unknown";
            break;
        case game::OptInVote::Yes:
            trigger = "Ready";
            break;
        case game::OptInVote::No:
            trigger = "NotReady";
            break;
    }
    // Reached when the vote holds a value outside the three cases; the entry then keeps its
    // previous vote and look.
    if (trigger == nullptr) {
        if (Log) Log->LogError("Unsupported Vote: {0}", static_cast<int>(vote));
        return;
    }
    OptInVote = vote;
    if (_animator != nullptr) _animator->SetTrigger(trigger);
}

void OptInEntry::PlayEmoji(AnimatedEmoji* emoji) {
    if (_chatBubble != nullptr) _chatBubble->SetEmoji(emoji);
}

AnimatedEmojiFactory* OptInView::Factory() {
    // Only a successful lookup is kept, so a failed one is tried again at the next call.
    if (!EmojiFactory && FindEmojiFactory) EmojiFactory = FindEmojiFactory();
    return EmojiFactory.get();
}

void OptInView::ClearRows() {
    for (OptInEntry* row : _rows) {
        if (row == nullptr || !engine::IsAlive(row)) continue;
        // The row's emoji is the pool's: it leaves before the row does.
        if (EmojiChatBubble* bubble = row->ChatBubble(); bubble != nullptr && EmojiFactory) {
            TakeBackEmoji(*EmojiFactory, *bubble);
            bubble->EmojiChatBubbleAnimationCompleteEventHandler.Clear();
        }
        engine::Object::Destroy(row->GetGameObject());
    }
    _rows.clear();
}

void OptInView::OnDestroy() {
    ClearRows();
    ZarvoBehaviour::OnDestroy();
}

void OptInView::PlayEmoji(std::int32_t emojiID, std::int32_t playerID, std::int32_t userID) {
    const auto row = std::find_if(_rows.begin(), _rows.end(), [playerID, userID](const OptInEntry* r) {
        return r != nullptr && engine::IsAlive(r) && r->PlayerID == playerID && r->UserID == userID;
    });
    // The factory stays null when no row matched, which also keeps the next line from
    // dereferencing the end iterator.
    AnimatedEmojiFactory* factory = row == _rows.end() ? nullptr : Factory();
    EmojiChatBubble* bubble = factory != nullptr ? (*row)->ChatBubble() : nullptr;
    if (bubble != nullptr) PlayEmojiIn(*factory, *bubble, emojiID);
}

void OptInView::Populate(const std::vector<OptInPlayerData>& rows) {
    // Clearing comes before the empty check, so an empty list removes the old rows and leaves the
    // arrangement trigger alone.
    ClearRows();
    if (rows.empty()) return;
    // Extra rows are still built after the warning, but the arrangement is worked out from the
    // first four alone.
    if (rows.size() > 4 && Log) Log->LogWarning("This UI doesn't support this many players:{0}", rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* made = _template && _contentRoot != nullptr ? _template(*_contentRoot) : nullptr;
        auto* entry = made != nullptr ? made->GetComponent<OptInEntry>() : nullptr;
        if (entry == nullptr) continue;
        entry->Populate(rows[i].PlayerID, rows[i].Name, i + 1 == rows.size(), rows[i].IsPassHolder);
        entry->UserID = rows[i].UserID;
        // Calling Factory() here also fills EmojiFactory, which the next line passes on.
        if (EmojiChatBubble* bubble = entry->ChatBubble(); bubble != nullptr && Factory() != nullptr)
            ReturnEmojiOnClose(EmojiFactory, *bubble);
        _rows.push_back(entry);
        // Non-human players get their No at once; human rows keep the default Waiting until a vote
        // arrives.
        if (!rows[i].IsHuman) entry->SetOptInStatus(game::OptInVote::No);
    }
    if (_animator != nullptr) _animator->SetTrigger(OptInLayoutTrigger(rows));
}

void OptInView::SetOptInStatus(std::int32_t playerID, game::OptInVote vote) {
    for (OptInEntry* row : _rows) {
        if (row != nullptr && row->PlayerID == playerID) {
            row->SetOptInStatus(vote);
            return;
        }
    }
}

// Settles the rows that are still Waiting and leaves a Yes or No already given untouched. With the
// flag set, the local row stays Waiting while the others turn to No.
void OptInView::TurnUndecidedsToNos(bool leaveLocalPlayerUndecided) {
    for (OptInEntry* row : _rows) {
        if (row == nullptr || row->OptInVote != game::OptInVote::Waiting) continue;
        if (leaveLocalPlayerUndecided && row->IsLocalPlayer) continue;
        row->SetOptInStatus(game::OptInVote::No);
    }
}

}  // namespace skyrend::ui
