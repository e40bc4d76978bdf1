/*
 * Pure decisions for the clan screens: they read only their arguments and one constant table of
 * valor choices, and even the random generator is passed in by the caller. The clan and tag checks
 * stop at their first failing reason, so the order of their tests decides which message a player
 * gets. The text helpers build on one rule for a single character, so text cleaned whole ends up
 * the same as text typed letter by letter.
 */
#include "ui/social/ClanRules.h"

#include <algorithm>

namespace skyrend::ui::ClanRules {

const std::vector<std::int32_t>& MinValorOptions() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid; it holds 31 values.
    static const std::vector<std::int32_t> options = [] {
        std::vector<std::int32_t> values;
        for (std::int32_t v = 0; v <= 3000; v += 100) values.push_back(v);
        return values;
    }();
    return options;
}

std::size_t ValorPosition(std::int32_t minValor) {
    const auto& options = MinValorOptions();
    const auto found = std::find(options.begin(), options.end(), minValor);
    // 1200 gives position 12, while 1250 is not in the list and gives 0, the same position as a
    // minimum of 0.
    return found == options.end() ? 0 : static_cast<std::size_t>(found - options.begin());
}

TagLook RandomTag(std::mt19937& random) {
    TagLook look;
    look.Primary = std::uniform_int_distribution<std::int32_t>(0, ClanColorCount - 1)(random);
    // Draws from one value fewer and steps over the primary, which keeps the other colours equally
    // likely without drawing again. With primary 5, draws 0 to 4 stay and 5 to 14 become 6 to 15.
    const std::int32_t other = std::uniform_int_distribution<std::int32_t>(0, ClanColorCount - 2)(random);
    look.Secondary = other >= look.Primary ? other + 1 : other;
    look.Symbol = std::uniform_int_distribution<std::int32_t>(1, ClanSymbolCount)(random);
    return look;
}

LayoutChoice ChooseLayout(std::int32_t contextClanID, std::int32_t level, bool hasClan,
                          std::int32_t ownClanID) {
    // A requested clan comes before the level test, so a player below the minimum level can still
    // look at it.
    if (contextClanID != 0) return {Layout::Roster, contextClanID};
    if (level >= MinClanLevel && hasClan) return {Layout::Roster, ownClanID};
    return {level < MinClanLevel ? Layout::Locked : Layout::Join, 0};
}

RosterActions DecideActions(const data::ClanData& shown, bool hasClan, std::int32_t ownClanID,
                            bool unreadInvitation, std::int32_t localUserID) {
    RosterActions actions;
    if (hasClan) {
        actions.Leave = ownClanID == shown.ClanID;
    } else {
        actions.Invitation = unreadInvitation;
        // A closed clan offers no join, yet an unread invitation to it is still shown.
        actions.Join = !unreadInvitation && shown.ClanType != data::ClanType::Closed;
        if (!unreadInvitation) {
            if (shown.ClanType == data::ClanType::Open) actions.JoinTerm = "social.joinclan";
            if (shown.ClanType == data::ClanType::InviteOnly) actions.JoinTerm = "social.requestjoinclan";
        }
    }
    actions.Edit = shown.OwnerID == localUserID;
    return actions;
}

ClanCheck ValidateClan(const data::ClanData& clan) {
    if (clan.Name.empty()) return ClanCheck::EnterName;
    if (clan.Motto.empty()) return ClanCheck::EnterMotto;
    if (clan.tag.empty()) return ClanCheck::TagTooShort;
    return ClanCheck::Valid;
}

TagCheck CheckTag(const TagChoice& now, const TagChoice& opening, bool hasClan) {
    // Tested before the comparison with the opening tag, so an untouched tag whose two colours are
    // equal reports the colours, not the lack of changes.
    if (now.Primary == now.Secondary) return TagCheck::SameColor;
    if (now.Primary == opening.Primary && now.Secondary == opening.Secondary &&
        now.Symbol == opening.Symbol && now.Text == opening.Text)
        return TagCheck::NoChanges;
    const std::size_t length = CharacterCount(now.Text);
    if (length != 3 && length != 4) return TagCheck::Length;
    return hasClan ? TagCheck::Send : TagCheck::ApplyLocally;
}

std::size_t CharacterCount(std::string_view text) {
    // Counts the bytes that start a character: UTF-8 continuation bytes have 10 as their top bits.
    // "É" takes two bytes and counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

char32_t TagCharacter(char32_t typed) {
    if (typed == U'<' || typed == U'>') return 0;
    if (typed >= U'a' && typed <= U'z') return typed - U'a' + U'A';
    return typed;
}

std::string TagText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of multi-byte characters pass through untouched, so only ASCII letters are
        // upper-cased here.
        if (byte >= 0x80) {
            out.push_back(c);
        } else if (const char32_t kept = TagCharacter(byte); kept != 0) {
            out.push_back(static_cast<char>(kept));
        }
    }
    return out;
}

}  // namespace skyrend::ui::ClanRules
