#pragma once
// Medal ids as the static data and the award message know them (sent as one byte). 7, 14, 22, 34 and 36 do
// not exist.

#include <cstdint>

namespace skyrend::game {

enum class AwardMedalType : std::int32_t {
    Invalid = -1,
    KillingSpree = 1,
    Rampage = 2,
    Unstoppable = 3,
    Massacre = 4,
    Supernatural = 5,
    Doomslayer = 6,
    DoubleKill = 8,
    TripleKill = 9,
    UltraKill = 10,
    Bloodbath = 11,
    Medieval = 12,
    Grindhouse = 13,
    Longshot = 15,
    HailMary = 16,
    Assistant = 17,
    Accomplice = 18,
    FriendsWithBenefits = 19,
    Stuck = 20,
    FromTheGrave = 21,
    AssistedSuicide = 23,
    HotPotato = 24,
    TrickShot = 25,
    FirstBlood = 26,
    BadLuck = 27,
    Payback = 28,
    BadBlood = 29,
    Nemesis = 30,
    TooSoon = 31,
    Clusterluck = 32,
    PorkChopSandwhiches = 33,
    Skewered = 35,
    MindTheGap = 37,
    Killjoy = 38,
};

}  // namespace skyrend::game
