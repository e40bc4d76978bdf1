/*
 * Checks the name plate over a pawn and the controller that recolours all actors. The first half
 * builds a tag by hand and reads the results back from its text element and sprite: width, escaped
 * text, colours, stencil values and placement. The second half puts recording actors into the
 * client service's facade lists, fires the signals the controller listens to and compares the team
 * pairs each actor was given. The controller needs its signals and service set before Initialize
 * and lets go of them in Dispose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/PlayerText.h"
#include "presentation/pawns/NameTag.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using game::GameTeam;

// A tag as its template builds it: a text element and a sliced plate 0.8 units high.
class NameTagTest : public ::testing::Test {
protected:
    NameTagTest() {
        engine::GameObject& object = engine::GameObject::Create("Tag");
        _text = &engine::GameObject::Create("Alias").AddComponent<engine::ui::Text>();
        _text->GetTransform().SetParent(&object.GetTransform());
        _plate = &object.AddComponent<engine::SpriteRenderer>();
        _plate->drawMode = engine::SpriteDrawMode::Sliced;
        // The starting width of 3 is none of the widths expected below, so a plate that was never
        // resized cannot pass.
        _plate->size = {3.0f, 0.8f};
        _tag = &object.AddComponent<AliasName>();
        _tag->_aliasName = _text;
        _tag->_background = _plate;
        _tag->_customColors = _colors;
    }

    // Comes first because the constructor creates game objects, which need a running engine. Those
    // objects own the text, plate and tag; the raw pointers below only refer to them.
    TrailFixture _engine;
    std::shared_ptr<const zarvo::CustomColors> _colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    engine::ui::Text* _text = nullptr;
    engine::SpriteRenderer* _plate = nullptr;
    AliasName* _tag = nullptr;
};

TEST_F(NameTagTest, ThePlateIsHalfTheNameWithinItsLimits) {
    // The width is half the character count, rounded down, kept between 1.5 and 7. Three
    // characters give 1 and are raised to 1.5, five give 2, thirteen give 6, and twenty give 10
    // and are cut to 7.
    const struct {
        std::string name;
        float width;
    } cases[] = {
        {"", 1.5f},
        {"ab", 1.5f},
        {"abc", 1.5f},
        {"abcd", 2.0f},
        {"abcde", 2.0f},
        {"abcdefghi", 4.0f},
        {"abcdefghijklm", 6.0f},
        {"abcdefghijklmn", 7.0f},
        {std::string(20, 'x'), 7.0f},
        // Counted in characters, not bytes: nine two-byte letters.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4.0f},
    };
    for (const auto& c : cases) {
        _tag->SetName(c.name);
        EXPECT_FLOAT_EQ(_plate->size.x, c.width) << '"' << c.name << '"';
        EXPECT_FLOAT_EQ(_plate->size.y, 0.8f) << "the plate keeps its height";
        EXPECT_EQ(_tag->Name(), c.name);
    }
}

TEST_F(NameTagTest, ANameIsShownCappedAndInertAsMarkup) {
    _tag->SetName("<size=90>Big</size>");
    EXPECT_EQ(_text->GetText(), engine::EscapeMarkup("<size=90>Big</size>"));
    // Looks at the text itself as well, so the test does not rest on EscapeMarkup alone: an extra
    // character has to follow the bracket, which keeps the tag from being read as markup.
    EXPECT_NE(_text->GetText().find("<\xE2\x80\x8B"), std::string::npos);

    // Forty characters are cut to the allowed number on screen, and the plate stops at its widest.
    _tag->SetName(std::string(40, 'n'));
    EXPECT_EQ(_text->GetText(), std::string(zarvo::PlayerText::NameMaxChars, 'n'));
    EXPECT_FLOAT_EQ(_plate->size.x, 7.0f);
}

TEST_F(NameTagTest, ColoursFollowTheViewersSide) {
    const zarvo::AliasPalette& local = _colors->LocalPlayerAlias();
    const zarvo::AliasPalette& friendly = _colors->FriendlyAlias();
    const zarvo::AliasPalette& enemy = _colors->EnemyAlias();
    const struct {
        GameTeam team, localTeam;
        bool owned;
        const zarvo::AliasPalette& palette;
    } cases[] = {
        {GameTeam::Team1, GameTeam::Team1, false, friendly},
        {GameTeam::Team2, GameTeam::Team1, false, enemy},
        {GameTeam::Team2, GameTeam::Team2, false, friendly},
        // Spectating: Team1 counts as the local side.
        {GameTeam::Team1, GameTeam::None, false, friendly},
        {GameTeam::Team2, GameTeam::None, false, enemy},
        {GameTeam::None, GameTeam::Team1, false, enemy},
        // The local player's own pawn, whatever the teams say.
        {GameTeam::Team2, GameTeam::Team1, true, local},
        {GameTeam::Team1, GameTeam::Team1, true, local},
    };
    for (const auto& c : cases) {
        // The side is worked out from the two teams first, then ownership overrides it: the
        // player's own pawn gets the local palette even when the teams differ.
        _tag->SetTeamColor(IsFriendlyTeam(c.team, c.localTeam), c.owned);
        const auto text = c.palette.Text;
        const auto plate = c.palette.Background;
        const std::string where = "team " + std::to_string(int(c.team)) + " local " +
                                  std::to_string(int(c.localTeam)) + (c.owned ? " owned" : "");
        // Compared as lists of four channels, so a failure prints all the values next to each
        // other.
        EXPECT_EQ(std::vector<float>({_text->color.r, _text->color.g, _text->color.b, _text->color.a}),
                  std::vector<float>({text.r, text.g, text.b, text.a}))
            << where;
        EXPECT_EQ(std::vector<float>({_plate->color.r, _plate->color.g, _plate->color.b, _plate->color.a}),
                  std::vector<float>({plate.r, plate.g, plate.b, plate.a}))
            << where;
    }
    // Guards the table above: if both palettes had the same background, a tag that mixed up friend
    // and enemy could pass on its plate.
    ASSERT_NE(friendly.Background.r, enemy.Background.r) << "the palette tells them apart";
}

TEST_F(NameTagTest, StencilMaskingClonesTheTextMaterialOnce) {
    // Taken before the masking, because afterwards the same call returns the clone and the shared
    // material could no longer be reached this way.
    const engine::Material& shared = _text->MaterialForRendering();
    _tag->SetStencilInfo(10, 3);
    const engine::Material* clone = _tag->ClonedMaterial();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &shared);
    EXPECT_EQ(&_text->MaterialForRendering(), clone);
    EXPECT_FLOAT_EQ(clone->GetFloat("_Stencil"), 10.0f);
    EXPECT_FLOAT_EQ(clone->GetFloat("_StencilComp"), 3.0f);
    EXPECT_FLOAT_EQ(clone->GetFloat("_StencilReadMask"), 255.0f);
    // Resolves the state from the material as well, to show that the property names written are
    // the ones the stencil lookup reads.
    const engine::StencilState state = engine::ResolveStencil(*clone, nullptr, engine::PropertySheet{});
    EXPECT_EQ(state.reference, 10);
    EXPECT_EQ(state.compare, 3);
    EXPECT_FALSE(shared.HasProperty("_Stencil")) << "the shared material stays unmasked";

    // A second call changes the existing clone instead of making another, so repeated masking does
    // not pile up materials.
    _tag->SetStencilInfo(4, 8);
    EXPECT_EQ(_tag->ClonedMaterial(), clone);
    EXPECT_FLOAT_EQ(clone->GetFloat("_Stencil"), 4.0f);
}

TEST_F(NameTagTest, TheTagFloatsAboveItsParentAndHides) {
    engine::GameObject& view = engine::GameObject::Create("View");
    view.GetTransform().SetPosition({5.0f, -2.0f, 0.0f});
    // A scale of 3 is set on purpose: SetParent must bring it back to 1, whatever the tag had
    // before.
    _tag->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
    _tag->SetParent(view.GetTransform());
    EXPECT_EQ(_tag->GetTransform().GetParent(), &view.GetTransform());
    const engine::Vector3 at = _tag->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    // The parent is at y = -2, so the tag floats 2.1 units above it.
    EXPECT_NEAR(at.y, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(_tag->GetTransform().GetLocalScale().x, 1.0f);

    _tag->SetVisible(false);
    EXPECT_FALSE(_tag->GetGameObject().ActiveSelf());
    _tag->SetVisible(true);
    EXPECT_TRUE(_tag->GetGameObject().ActiveSelf());
}

// ---- the recolouring controller ----

class RecordingRobot final : public vireo::IEntityFacade, public ITeamColoredFacade {
public:
    // The entity hooks do nothing, so the recorded calls come from recolouring alone.
    explicit RecordingRobot(GameTeam team) : _team(team) {}
    bool SupportsEntityType(std::type_index) const override { return false; }
    void SetEntity(vireo::INetworkedEntity&) override {}
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override {}
    GameTeam Team() const override { return _team; }
    void SetTeamColor(GameTeam team, GameTeam localTeam) override { Calls.emplace_back(team, localTeam); }
    std::vector<std::pair<GameTeam, GameTeam>> Calls;

private:
    GameTeam _team;
};

// A listed pawn that records its recolourings, as the pawn facade shows them on its view.
class RecordingPawn final : public online::test::FakeClientPawn, public ITeamColoredFacade {
public:
    // The team is kept in the inherited OwnersTeam field, so the fake pawn's owner and its
    // colouring always agree on the side.
    explicit RecordingPawn(GameTeam team) { OwnersTeam = team; }
    GameTeam Team() const override { return OwnersTeam; }
    void SetTeamColor(GameTeam team, GameTeam localTeam) override { Calls.emplace_back(team, localTeam); }
    std::vector<std::pair<GameTeam, GameTeam>> Calls;
};

TEST(AliasViewTest, SpectatingAndANewLocalPawnRecolourEveryActor) {
    RecordingPawn blue(GameTeam::Team1);
    RecordingRobot red(GameTeam::Team2);
    auto facades = std::make_shared<online::test::FakeClientService>();
    // The first half of each entry is null, so the controller has to manage with the facade alone.
    facades->PawnFacadeList.push_back({nullptr, &blue});
    facades->RobotFacadeList.push_back({nullptr, &red});
    auto created = std::make_shared<online::LocalPawnCreatedSignal>();
    auto spectate = std::make_shared<online::SpectateRequestGrantedSignal>();

    AliasView view;
    view.LocalPlayerCreated = created;
    view.SpectateRequestGrantedSignal = spectate;
    view.SkyrendClientService = facades;
    view.Initialize();

    // A spectator has no side, so each actor gets its own team paired with None.
    spectate->Fire();
    using Calls = std::vector<std::pair<GameTeam, GameTeam>>;
    EXPECT_EQ(blue.Calls, (Calls{{GameTeam::Team1, GameTeam::None}}));
    EXPECT_EQ(red.Calls, (Calls{{GameTeam::Team2, GameTeam::None}}));

    // A new local pawn recolours against its owner's team; none against None.
    RecordingPawn local(GameTeam::Team2);
    // This pawn is not in the facade list. It only supplies the team, Team2, that the listed
    // actors are now coloured against.
    created->Fire(&local);
    EXPECT_EQ(blue.Calls.back(), std::make_pair(GameTeam::Team1, GameTeam::Team2));
    EXPECT_EQ(red.Calls.back(), std::make_pair(GameTeam::Team2, GameTeam::Team2));
    created->Fire(nullptr);
    // One call each for spectating, the new pawn and the null pawn, so no signal recoloured an
    // actor twice.
    EXPECT_EQ(red.Calls.size(), 3u);
    EXPECT_EQ(red.Calls.back(), std::make_pair(GameTeam::Team2, GameTeam::None));

    // Both signals outlive the controller here, so it must unregister from them; firing each again
    // has to leave the count at 3.
    view.Dispose();
    spectate->Fire();
    created->Fire(nullptr);
    EXPECT_EQ(red.Calls.size(), 3u) << "no longer listening";
    EXPECT_EQ(view.SkyrendClientService, nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
