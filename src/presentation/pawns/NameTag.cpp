/*
 * Fills in a name tag and places it: the text is capped and escaped, the plate is sized from the
 * same capped length, and both are coloured from one palette. The text and the plate are looked up
 * on each call, and a missing one is skipped while the other is still updated.
 */
#include "presentation/pawns/NameTag.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/text/Utf8Decode.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/PlayerText.h"

namespace skyrend::presentation {

namespace {

// DecodeUtf8 moves `at` past the character it read, so the loop counts characters and not bytes: a
// two-byte "é" counts as one.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) engine::detail::DecodeUtf8(text, at);
    return count;
}

}  // namespace

bool IsFriendlyTeam(game::GameTeam team, game::GameTeam localTeam) {
    // Replaced before the comparison, so a spectator sees the same colours as a Team1 player.
    if (localTeam == game::GameTeam::None) localTeam = game::GameTeam::Team1;
    return game::GameTeamExtensions::Compare(team, localTeam);
}

float AliasName::PlateWidth(std::size_t characters) {
    // Halves round down before the limits apply: 2 characters give 1 and are raised to 1.5, 9 give
    // 4, and 20 give 10 and are cut to 7.
    const float half = std::floor(static_cast<float>(characters) * 0.5f);
    return std::clamp(half, MinNameLength, MaxNameLength);
}

void AliasName::SetName(std::string_view name) {
    _name = std::string(name);
    if (engine::ui::Text* text = _aliasName.Get()) text->SetText(zarvo::PlayerText::Name(name));
    if (engine::SpriteRenderer* plate = _background.Get()) {
        // Sized by what is shown: the capped name, before escaping adds its invisible marks.
        plate->size.x = PlateWidth(std::min(CodePoints(name), zarvo::PlayerText::NameMaxChars));
    }
}

void AliasName::SetTeamColor(bool friendly, bool ownedByLocalPlayer) {
    if (!_customColors) {
        LogError("AliasName has no palette to colour {0}", _name);
        return;
    }
    const zarvo::AliasPalette& palette = ownedByLocalPlayer ? _customColors->LocalPlayerAlias()
                                         : friendly         ? _customColors->FriendlyAlias()
                                                            : _customColors->EnemyAlias();
    if (engine::ui::Text* text = _aliasName.Get()) text->color = palette.Text;
    if (engine::SpriteRenderer* plate = _background.Get()) plate->color = palette.Background;
}

void AliasName::SetStencilInfo(int stencilReferenceValue, int compareFunction) {
    engine::ui::Text* text = _aliasName.Get();
    if (text == nullptr) return;
    if (!_clonedMat) {
        // The stencil values belong to this tag alone; written to a shared material they would
        // mask other texts as well.
        _clonedMat = std::make_shared<engine::Material>(text->MaterialForRendering());
        text->SetMaterial(_clonedMat);
    }
    _clonedMat->SetFloat("_StencilComp", static_cast<float>(compareFunction));
    _clonedMat->SetFloat("_Stencil", static_cast<float>(stencilReferenceValue));
    _clonedMat->SetFloat("_StencilReadMask", 255.0f);
}

void AliasName::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

void AliasName::SetParent(engine::Transform& parent) {
    engine::Transform& own = GetTransform();
    own.SetParent(&parent, false);
    // Set after attaching, since local values are relative to the new parent.
    own.SetLocalPosition(AliasOffSet);
    own.SetLocalRotation(engine::Quaternion{});
    own.SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace skyrend::presentation
