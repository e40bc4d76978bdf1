/*
 * Keeps a single list of (field, parameter name) rows that is expanded twice: here into the
 * struct's members, and in AnimationIDs.cpp into the assignments that fill them. A new row
 * therefore reaches both places without further edits. Callers share one constant table through
 * Get.
 */
#pragma once
// Animation-controller parameter hashes of the names the views and menus set, computed once when
// the table is first read.

namespace skyrend::presentation {

// (field, parameter name) in declaration order.
#define SKYREND_ANIMATION_IDS(X)                \
    X(SelectedParam, "Selected")                \
    X(IntroParam, "Intro")                      \
    X(OutroParam, "Outro")                      \
    X(NormalParam, "Normal")                    \
    X(HighlightParam, "Highlighted")            \
    X(DisabledParam, "Disabled")                \
    X(DefaultParam, "Default")                  \
    X(PressedParam, "Pressed")                  \
    X(SkipParam, "Skip")                        \
    X(PlayParam, "Play")                        \
    X(RarityParam, "Rarity")                    \
    X(CommonEffectsAnimationID, "Common")       \
    X(RareEffectsAnimationID, "Rare")           \
    X(EpicEffectsAnimationID, "Epic")           \
    X(LegendaryEffectsAnimationID, "Legendary") \
    X(ShowParam, "Show")                        \
    X(SwapParam, "Swap")                        \
    X(ViewModeParam, "ViewMode")                \
    X(ResetParam, "Reset")                      \
    X(LeftParam, "Left")                        \
    X(CenterParam, "Center")                    \
    X(RightParam, "Right")                      \
    X(SummaryParam, "Summary")                  \
    X(LockedParam, "Locked")                    \
    X(PastParam, "Past")                        \
    X(CountParam, "Count")                      \
    X(MaxParam, "Max")                          \
    X(GenericParam, "Generic")                  \
    X(ParagonParam, "Paragon")                  \
    X(GoldParam, "Gold")                        \
    X(SpecialOfferParam, "SpecialOffer")        \
    X(DuplicateParam, "Duplicate")              \
    X(ActiveParam, "Active")                    \
    X(ChangeParam, "Change")                    \
    X(FreeParam, "Free")                        \
    X(RedeemedParam, "Redeemed")                \
    X(CompleteParam, "Complete")                \
    X(UpgradeParam, "Upgrade")                  \
    X(RevealParam, "Reveal")                    \
    X(CollectReadyParam, "CollectReady")        \
    X(CollectDoneParam, "CollectDone")          \
    X(CollectableParam, "Collectable")          \
    X(PilotShowcaseParam, "PilotShowcase")      \
    X(PilotEndOfRoundParam, "PilotEndOfRound")  \
    X(PilotIntroParam, "PilotIntro")            \
    X(DetailZoomParam, "DetailZoom")            \
    X(ArmoryZoomParam, "ArmoryZoom")            \
    X(MatchmakingParam, "Matchmaking")          \
    X(SingleParam, "Single")

// The row (SelectedParam, "Selected") becomes the member `int SelectedParam = 0;`, so two rows
// with the same field name do not compile. A struct constructed directly holds 0 everywhere; the
// hashes are only in the table Get returns. The hash comes from the string alone: renaming a field
// leaves its value as it was, while changing the string changes the hash.
struct AnimationIDs {
// The name goes unused here, but the list passes two arguments to X. The helper is undefined after
// use so includers don't see it, while the list macro must stay defined for the .cpp.
#define SKYREND_ANIMATION_ID_FIELD(field, name) int field = 0;
    SKYREND_ANIMATION_IDS(SKYREND_ANIMATION_ID_FIELD)
#undef SKYREND_ANIMATION_ID_FIELD

    static const AnimationIDs& Get();
};

}  // namespace skyrend::presentation
