#pragma once
// The layout components of the clan screens, each declared once beside its registration: the panels
// "ClanInfoPanel", "ClanJoin", "ClanRoster" and "FriendRewardPanel", the picker "ClanPicker", the
// screens "ClanScreen", "ClanRosterScreen", "ClanEditScreen" and "ClanTagEditScreen", and the pop-up
// "ClanNameChangePopup".

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterClanComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
