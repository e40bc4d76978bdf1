/*
 * Tells the layout registry how to build the combat feed's components from layout data.
 * RegisterFeedComponents pairs each component name with a function that ties the layout's field
 * names to the members they fill. Those strings are the contract with the layout files, so a name
 * changed here must change there too.
 */
#include "hud/feed/FeedComponents.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/feed/AwardMedal.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/KillAnnouncer.h"
#include "hud/feed/KillFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/gameplay/HudLayouts.h"
#include "ui/layout/UiDeclaration.h"

namespace skyrend::hud {

namespace {

using ui::LayoutOf;

void DescribeFlash(LayoutOf<ScreenFlash>& t) {
    t.Field("Image", &ScreenFlash::_flashImage);
}

void DescribeScore(LayoutOf<AwardScore>& t) {
    t.Field("Group", &AwardScore::CanvasGroup);
    t.Field("Text", &AwardScore::_text);
    t.Field("Animator", &AwardScore::_animator);
}

void DescribeLine(LayoutOf<AwardKill>& t) {
    t.Field("Description", &AwardKill::_description);
}

void DescribeMedal(LayoutOf<AwardMedal>& t) {
    t.Field("Icon", &AwardMedal::Icon);
    t.Field("Title", &AwardMedal::Title);
    t.Field("Animator", &AwardMedal::Animator);
}

void DescribeLogLine(LayoutOf<KillLogEntry>& t) {
    t.Field("Group", &KillLogEntry::Group);
    t.Field("Killer", &KillLogEntry::KillerText);
    t.Field("Weapon", &KillLogEntry::WeaponText);
    t.Field("Victim", &KillLogEntry::VictimText);
    t.Field("WeaponImage", &KillLogEntry::WeaponImage);
    t.Field("Prefix", &KillLogEntry::PrefixImage);
}

// Collects the feed's pieces for FeedInstaller. Only KillFeed is marked as required. The installer
// tests Score, KillLog, Flash and Announcer for null, and a layout that leaves one out loses that
// piece's own binding.
void DescribeParts(LayoutOf<LayoutParts<FeedParts>>& t) {
    using Parts = LayoutParts<FeedParts>;
    t.Field("KillFeed", &Parts::KillFeed).Required();
    t.Field("KillFeedGroup", &Parts::KillFeedGroup);
    t.Field("Score", &Parts::Score);
    t.Field("MedalRow", &Parts::MedalRow);
    t.Field("KillLog", &Parts::KillLog);
    t.Field("Flash", &Parts::Flash);
    t.Field("Announcer", &Parts::Announcer);
}

}  // namespace

// Has to run before a layout that uses these names is built.
void RegisterFeedComponents(ui::UiComponentRegistry& registry) {
    registry.Declare<LayoutParts<FeedParts>>("FeedParts", &DescribeParts);
    // The name in the layout and the described type need not match: "AwardKill" is one line of the
    // kill feed, "KillLogEntry" one line of the scrolling log.
    registry.Declare<ScreenFlash>("ScreenFlash", &DescribeFlash);
    registry.Declare<AwardScore>("AwardScore", &DescribeScore);
    registry.Declare<AwardKill>("AwardKill", &DescribeLine);
    registry.Declare<AwardMedal>("AwardMedal", &DescribeMedal);
    registry.Declare<KillLogEntry>("KillLogEntry", &DescribeLogLine);
    // Neither takes fields: the log's lines come from its pool, the announcer's lines from the sound table.
    registry.Declare<ScrollingKillLog>("ScrollingKillLog", [](LayoutOf<ScrollingKillLog>&) {});
    registry.Declare<KillAnnouncer>("KillAnnouncer", [](LayoutOf<KillAnnouncer>&) {});
}

}  // namespace skyrend::hud
