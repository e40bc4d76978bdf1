#pragma once
// The layout components of the clan screens, each declared once beside its registration: the panels
// "ClanInfoPanel", "ClanJoin", "ClanRoster" and "FriendRewardPanel", the picker "ClanPicker", and the
// screens "ClanScreen", "ClanRosterScreen", "ClanEditScreen" and "ClanTagEditScreen".

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterClanComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
