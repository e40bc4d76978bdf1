#pragma once
// The shared matchmaking record of the menus and the match: bound once by a menu-scene installer and
// injected where it is read or set.

namespace vireo {

struct MatchmakingContext {
    // A restored match is being joined; cleared when the server connection ends.
    bool IsMatchRestored = false;
    // The search is for survival: the search screen hides the player count.
    bool HidePlayerSearch = false;
};

}  // namespace vireo
