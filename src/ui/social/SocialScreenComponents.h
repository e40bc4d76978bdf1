#pragma once
// The layout components of the friends, clan and search screens, each declared once beside its
// registration: the rows "SocialPlayerEntry" and "SocialClanEntry", the tab button "SocialMenuTabToggle",
// the result list "SocialSearchResultsList", the search panel "SocialSearch" and the search screen
// "SocialSearchScreen".

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterSocialScreenComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
