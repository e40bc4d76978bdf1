/*
 * Checks the texts of the versus event card and the choice of the running event from a list and a
 * clock value. The title and bonus cases feed small hand-made records to the formatting functions,
 * with NamedTerms supplying readable names for the keys. The event cases look up one fixed list at
 * different times, mostly on the edges of the events' time windows.
 */
#include "ui/home/PlayModeScreens.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/staticdata/GameMode.h"
#include "data/staticdata/Playlist.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {
namespace {

// An unknown key comes back as itself, so a missing term shows up in the compared text. The
// transparent std::less<> lets find take the string_view without building a string.
class NamedTerms final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>&) const override {
        static const std::map<std::string, std::string, std::less<>> terms{
            {"gamemodes/name.deathmatch", "Team Deathmatch"},
            {"gamemodes/name.freeforall", "Free for All"},
            {"leaderboards.players", "Players"}};
        const auto found = terms.find(key);
        return found != terms.end() ? found->second : std::string(key);
    }
};

TEST(VersusEventCard, TitleBySizeAndModeAndTheBonusRoundedHalfToEven) {
    const NamedTerms terms;
    const struct {
        const char* mode;
        bool team;
        // A team title halves the player count with the remainder dropped: 8 gives 4v4 and 5 gives
        // 2v2. Without teams the whole count is shown. The mode's name is upper-cased, while the
        // word "Players" keeps its case.
        std::int32_t players;
        const char* title;
    } titles[] = {
        {"gamemodes/name.deathmatch", true, 8, "4v4 TEAM DEATHMATCH"},
        {"gamemodes/name.deathmatch", true, 5, "2v2 TEAM DEATHMATCH"},
        {"gamemodes/name.freeforall", false, 8, "8-Players FREE FOR ALL"},
    };
    for (const auto& t : titles) {
        data::Playlist playlist;
        playlist.MaxPlayers = t.players;
        data::GameMode mode;
        mode.Name = t.mode;
        mode.IsTeamBased = t.team;
        EXPECT_EQ(VersusEventTitle(playlist, mode, &terms), t.title);
    }
    const struct {
        float bonus;
        const char* text;
    } bonuses[] = {{0.25f, "+25%"}, {0.125f, "+12%"}, {0.375f, "+38%"}, {1.0f, "+100%"}, {0.004f, "+0%"}};
    // The halves are exact in binary, so they reach the rounding as true ties: 0.125 is 12.5 and
    // goes down to the even 12, 0.375 is 37.5 and goes up to the even 38.
    for (const auto& b : bonuses)
        EXPECT_EQ(VersusBonusText(b.bonus), std::string("<sprite name=\"EmojiShards\"> ") + b.text)
            << b.bonus;
}

TEST(VersusEventCard, TheRunningEventIsTheFirstMatchWithTheOneListedAfterIt) {
    // The windows of 10 and 11 overlap from 150 to 200, so at 160 both match and the earlier entry
    // wins. An end time is already outside: at 200 event 10 is over and 11 runs, and at 400
    // nothing does.
    const std::vector<data::VersusEventData> events{{10, 100, 200, 0}, {11, 150, 300, 2}, {12, 300, 400, 0}};
    const struct {
        std::int64_t now;
        std::int32_t active;  // 0: none
        std::int32_t next;    // 0: none
    } cases[] = {{99, 0, 0}, {100, 10, 11}, {160, 10, 11}, {200, 11, 12}, {350, 12, 0}, {400, 0, 0}};
    for (const auto& c : cases) {
        const std::optional<VersusEvents> found = FindVersusEvents(events, c.now);
        ASSERT_EQ(found.has_value(), c.active != 0) << c.now;
        // Before the first start nothing is returned at all, even though events are still to come,
        // so Active may be read only past this check.
        if (!found) continue;
        EXPECT_EQ(found->Active->PlaylistID, c.active) << c.now;
        EXPECT_EQ(found->Next ? found->Next->PlaylistID : 0, c.next) << c.now;
    }
}

}  // namespace
}  // namespace skyrend::ui
