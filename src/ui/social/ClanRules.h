#pragma once
// The decisions of the clan screens, free of the engine: which layout the clan screen shows, which actions
// the roster offers, the checks of a clan and of a tag before they are sent, the clan's random tag and the
// minimum-valor choices.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/webservices/ClanData.h"

namespace skyrend::ui::ClanRules {

inline constexpr std::int32_t MinClanLevel = 5;
inline constexpr std::int32_t MaxClanMembers = 20;
inline constexpr std::int32_t ClanColorCount = 16;
inline constexpr std::int32_t ClanSymbolCount = 60;

inline constexpr const char* ClanInvite = "clan-invite-received";

// 0 to 3000 in steps of 100.
const std::vector<std::int32_t>& MinValorOptions();
// The picker position of a minimum valor; 0 for a value that is not an option.
std::size_t ValorPosition(std::int32_t minValor);

struct TagLook {
    std::int32_t Symbol = 0;
    std::int32_t Primary = 0;
    std::int32_t Secondary = 0;
};
// Symbol 1..60, primary colour 0..15 and a secondary colour uniform over the 15 others.
TagLook RandomTag(std::mt19937& random);

enum class Layout : std::int32_t { Disabled = 0, Locked = 1, Roster = 2, Join = 3 };
struct LayoutChoice {
    Layout Shown = Layout::Disabled;
    std::int32_t ClanID = 0;
};
// A context clan id of 0 counts as none; `ownClanID` is 0 without a clan record.
LayoutChoice ChooseLayout(std::int32_t contextClanID, std::int32_t level, bool hasClan,
                          std::int32_t ownClanID);

struct RosterActions {
    bool Join = false;
    bool Leave = false;
    bool Invitation = false;
    bool Edit = false;
    // The join button's term; empty leaves the text as it is.
    std::string JoinTerm;
};
RosterActions DecideActions(const data::ClanData& shown, bool hasClan, std::int32_t ownClanID,
                            bool unreadInvitation, std::int32_t localUserID);

enum class ClanCheck { Valid, EnterName, EnterMotto, TagTooShort };
ClanCheck ValidateClan(const data::ClanData& clan);

struct TagChoice {
    std::int32_t Symbol = 0;
    std::int32_t Primary = 0;
    std::int32_t Secondary = 0;
    std::string Text;
};
enum class TagCheck { SameColor, NoChanges, Length, ApplyLocally, Send };
TagCheck CheckTag(const TagChoice& now, const TagChoice& opening, bool hasClan);

// Characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view text);
// A typed tag character: upper case; the markup brackets are dropped (0), so a tag never carries markup.
char32_t TagCharacter(char32_t typed);
// Text with its markup brackets removed and its letters upper-cased.
std::string TagText(std::string_view text);

}  // namespace skyrend::ui::ClanRules
