/*
 * Declares the social components to the UI registry, tying names to C++ types and their fields.
 */
#include "ui/social/SocialComponents.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/social/ClanComponents.h"
#include "ui/social/ClanTag.h"

namespace skyrend::ui {

namespace {

// Each string names a member for the layout; renaming one breaks layouts that use the old name.
void DescribeClanTag(LayoutOf<ClanTag>& t) {
    t.Field("Background", &ClanTag::Background);
    t.Field("Icon", &ClanTag::Icon);
    t.Field("Text", &ClanTag::Text);
    t.Field("ShowTagWhenTextEmpty", &ClanTag::ShowTagWhenTextEmpty);
}

}  // namespace

void RegisterSocialComponents(UiComponentRegistry& registry) {
    registry.Declare<ClanTag>("ClanTag", &DescribeClanTag);
    RegisterClanComponents(registry);
}

}  // namespace skyrend::ui
