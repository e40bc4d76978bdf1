// The play mode screen's cards over the preference store, the static data and a language that can switch:
// each visit shows the stored choices and the language as they are then.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {
namespace {

// Every text is "<language>:<key>", the parameters after it.
class SwitchableTerms final : public zarvo::ILocalization {
public:
    // Read on every Translate call, so a change reaches the next text translated without replacing
    // the object.
    std::string Language = "en";
    // Translating "general.gamemodecount" with the parameter "2" gives "en:general.gamemodecount
    // 2". The expected strings can therefore pin the language, the key and the arguments all at
    // once.
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override {
        std::string text = Language + ":" + std::string(key);
        for (const std::string& parameter : parameters) text += " " + parameter;
        return text;
    }
};

// A menu wired by hand over real data classes. Member order matters: dataEnv reads the path of
// data, so data comes first, and since members are destroyed in reverse, the engine goes before
// the variable and the directory it was started with.
struct PlayModeRig {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<data::DataService> dataService =
        std::make_shared<data::DataService>(std::make_shared<test::RecordingLog>());
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<SwitchableTerms> terms = std::make_shared<SwitchableTerms>();
    // Not owned here: the component belongs to its GameObject, which is made once the engine
    // exists.
    PlayModeMenu* menu = nullptr;

    PlayModeRig() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        engine = std::make_unique<engine::Engine>(std::move(config));
        // The names and descriptions are themselves text keys, so a card's text still has to pass
        // through terms. The ids are what the stored selections refer to: mode 2 gives mode.tdm
        // and stage 2 gives stage.two.
        dataService->Configure(data::ParseRecord<data::StaticData>(R"({
            "gamemodes": [{"id": 1, "name": "mode.ffa", "description": "mode.ffa.about"},
                          {"id": 2, "name": "mode.tdm", "description": "mode.tdm.about"}],
            "stages": [{"id": 1, "name": "stage.one"}, {"id": 2, "name": "stage.two"}]})"));
        engine::GameObject& screen = engine::GameObject::Create("PlayMode");
        engine::ui::EnsureRectTransform(screen);
        menu = &screen.AddComponent<PlayModeMenu>();
        menu->DataService = dataService;
        menu->PlayerCache = cache;
        menu->Localization = terms;
        // Each entry is the address of one of the menu's label pointers, so the loop sets the
        // fields themselves. Visit dereferences all four, so none may stay null.
        for (engine::ui::Text** label : {&menu->_versusSubtitle, &menu->_versusDescription,
                                         &menu->_survivalSubtitle, &menu->_customSubtitle})
            *label = &engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    }

    // What one visit shows: the versus card's title and text, the survival stage and the custom mode.
    std::string Visit() const {
        // Visit can be const although it refreshes the cards: the menu is reached through a
        // pointer, and the rig's own members stay as they are.
        menu->RefreshCards();
        return menu->_versusSubtitle->GetText() + " | " + menu->_versusDescription->GetText() + " | " +
               menu->_survivalSubtitle->GetText() + " | " + menu->_customSubtitle->GetText();
    }
};

TEST(PlayModeMenu, EachVisitShowsTheChoicesStoredSinceAndTheLanguageSwitchedTo) {
    PlayModeRig rig;
    rig.cache->SaveVersusModeSelection({zarvo::GameModeType(1)});
    rig.cache->SaveSurvivalStageSelection(1);
    // The custom choice is stored as named values rather than a bare id. GameModeID 1 shows as
    // mode.ffa, the name without its description.
    rig.cache->SaveCustomModeSelection({{"GameModeID", 1}});
    EXPECT_EQ(rig.Visit(), "en:mode.ffa | en:mode.ffa.about | en:stage.one | en:mode.ffa");
    // Nothing is stored in between, so a repeated refresh must replace the texts rather than add
    // to them.
    EXPECT_EQ(rig.Visit(), "en:mode.ffa | en:mode.ffa.about | en:stage.one | en:mode.ffa") << "again";

    // The rows build on each other: they write to the same cache, so each expected text keeps the
    // earlier choices. The stage row, for instance, still expects the two versus modes stored by
    // the row before it.
    const struct {
        const char* label;
        void (*change)(data::PlayerCache&);
        const char* shown;
    } changes[] = {
        {"one other versus mode",
         [](data::PlayerCache& c) { c.SaveVersusModeSelection({zarvo::GameModeType(2)}); },
         "en:mode.tdm | en:mode.tdm.about | en:stage.one | en:mode.ffa"},
        {"two versus modes",
         [](data::PlayerCache& c) {
             // Two modes change the card's form: the title becomes a count with the parameter 2,
             // and the description lists both names joined by " / ".
             c.SaveVersusModeSelection({zarvo::GameModeType(1), zarvo::GameModeType(2)});
         },
         "en:general.gamemodecount 2 | en:mode.ffa / en:mode.tdm | en:stage.one | en:mode.ffa"},
        {"another stage", [](data::PlayerCache& c) { c.SaveSurvivalStageSelection(2); },
         "en:general.gamemodecount 2 | en:mode.ffa / en:mode.tdm | en:stage.two | en:mode.ffa"},
        {"another custom mode",
         [](data::PlayerCache& c) {
             c.SaveCustomModeSelection({{"GameModeID", 2}});
         },
         "en:general.gamemodecount 2 | en:mode.ffa / en:mode.tdm | en:stage.two | en:mode.tdm"},
    };
    for (const auto& c : changes) {
        // The loop tells the menu nothing between the store and the visit, so RefreshCards has to
        // read the cache again.
        c.change(*rig.cache);
        EXPECT_EQ(rig.Visit(), c.shown) << c.label;
    }

    // A language switch as the settings make it: the labels' localizer is told.
    rig.terms->Language = "fr";
    // Setting Language notifies nobody by itself, hence this call. The choices stay as the last
    // row left them, so just the language prefix differs from that row's text.
    UiCatalogueLocalizer().LanguageChanged();
    EXPECT_EQ(rig.Visit(),
              "fr:general.gamemodecount 2 | fr:mode.ffa / fr:mode.tdm | fr:stage.two | fr:mode.tdm");
}

}  // namespace
}  // namespace skyrend::ui
