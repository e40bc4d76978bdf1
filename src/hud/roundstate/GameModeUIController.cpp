/*
 * Sets up the match's mode HUD once per controller. Initialize registers for the arena-loaded
 * signal and also runs OnArenaLoaded directly when no scene is loading, so the two paths share one
 * guard, _modeSetUp. OnArenaLoaded reads the match's info and switches on its mode to pick a bar
 * template, an intro sound pair and a scoreboard family. The intro texts come from free functions
 * that turn the mode and the mutator number into localisation terms. Dispose takes back the
 * registration and disposes the bar it made.
 */
#include "hud/roundstate/GameModeUIController.h"

#include "app/content/Atlases.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"

#include <array>
#include <string_view>

#include "hud/roundstate/ModeIntroView.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

using zarvo::GameModeType;

// The term key suffix of the mode's name and description ("gamemodes/name.<suffix>").
std::string_view ModeKey(GameModeType mode) {
    // The switch has no default: Invalid and a value outside the enum both end at the empty key
    // below, which callers take as no name.
    switch (mode) {
        case GameModeType::FreeForAll:
            return "freeforall";
        case GameModeType::TeamDeathmatch:
            return "deathmatch";
        case GameModeType::BattleBall:
            return "battleball";
        case GameModeType::FuelFrenzy:
            return "fuelfrenzy";
        case GameModeType::Duel:
            return "duel";
        case GameModeType::FTUE:
            return "tutorial";
        case GameModeType::Survival:
            return "survival";
        case GameModeType::Infected:
            return "infected";
        case GameModeType::Practice:
            return "practice";
        case GameModeType::Invalid:
            break;
    }
    return {};
}

// The intro's goal line per mode family; none for the modes without an intro.
std::string_view GoalTerm(GameModeType mode) {
    // The grouping differs from ModeKey: Duel, FTUE and Infected keep their own names but share
    // the team deathmatch goal line. Practice falls to the default and has none.
    switch (mode) {
        case GameModeType::FreeForAll:
            return "game.freeforallmatchmodeinfo";
        case GameModeType::TeamDeathmatch:
        case GameModeType::Duel:
        case GameModeType::FTUE:
        case GameModeType::Infected:
            return "game.teamdeathmatchmodeinfo";
        case GameModeType::BattleBall:
            return "game.battleballinfo";
        case GameModeType::FuelFrenzy:
            return "game.fuelfrenzymodeinfo";
        case GameModeType::Survival:
            return "game.survivalmodeinfo";
        default:
            return {};
    }
}

// Indexed directly by the mutator number, so the order of the entries matters: 2 is HighOctane and
// 16, the last, is Micro. Entry 0 is an empty placeholder that keeps the numbers aligned.
constexpr std::array<std::string_view, 17> MutatorNames{"",
                                                        "Instagib",
                                                        "HighOctane",
                                                        "Camouflaged",
                                                        "Fueled",
                                                        "LoadoutHavoc",
                                                        "LoadoutNightfall",
                                                        "LoadoutIronbark",
                                                        "LoadoutWildfyre",
                                                        "LoadoutRandom",
                                                        "Transfusion",
                                                        "Blackout",
                                                        "FastUltimate",
                                                        "SmashJet",
                                                        "Submerged",
                                                        "HighGravity",
                                                        "Micro"};

}  // namespace

// Builds each text independently and leaves it empty when it does not apply. Fuel frenzy with goal
// 50 and mutator 1 looks up "gamemodes/name.fuelfrenzy", puts "50" into "game.fuelfrenzymodeinfo"
// and looks up "mutators/name.Instagib"; practice gets a title but no description.
ModeIntroTexts ModeIntroTextsFor(GameModeType mode, std::int32_t goalLimit, std::int32_t mutatorType) {
    ModeIntroTexts texts;
    const std::string key(ModeKey(mode));
    if (!key.empty()) texts.Title = Loc::TranslateOrKey("gamemodes/name." + key);
    if (const std::string_view goal = GoalTerm(mode); !goal.empty()) {
        // A named string, because the argument list below holds a view into it that must stay
        // valid during the call.
        const std::string value = std::to_string(goalLimit);
        // A term without a translation shows its own key, in line with TranslateOrKey for the
        // other two texts.
        texts.Description = Loc::Translate(goal, {std::string_view(value)}).value_or(std::string(goal));
    }
    // Zero, a negative number and anything from 17 up leave Mutator empty, and the intro card
    // hides its mutator label and background for an empty name.
    if (mutatorType > 0 && static_cast<std::size_t>(mutatorType) < MutatorNames.size())
        texts.Mutator = Loc::TranslateOrKey("mutators/name." +
                                            std::string(MutatorNames[static_cast<std::size_t>(mutatorType)]));
    return texts;
}

void GameModeUIController::Initialize() {
    if (ArenaLoadedSignal) {
        ArenaLoadedSignal->Register(this, &GameModeUIController::OnArenaLoaded);
        // Remembers that the registration was made, so that Dispose does not unregister a listener
        // that was never added.
        _listening = true;
    }
    // A HUD that comes up after its arena set the mode up at once.
    if (!SceneLoader || !SceneLoader->IsLoading()) OnArenaLoaded();
}

void GameModeUIController::Dispose() {
    if (_listening && ArenaLoadedSignal)
        ArenaLoadedSignal->UnRegister(this, &GameModeUIController::OnArenaLoaded);
    _listening = false;
    // The bar listens to the match's signals: it stops with the scene that made it.
    if (_roundBar != nullptr && engine::IsAlive(_roundBar)) {
        // The template returns a plain ZarvoBehaviour, so the cast finds out whether this bar can
        // be disposed. It may run on a live object only, hence the IsAlive test first.
        if (auto* disposable = dynamic_cast<zarvo::IDisposable*>(_roundBar)) disposable->Dispose();
    }
    // The pointers are dropped so that nothing here reaches scene objects later. _modeSetUp is not
    // reset: once it is set, a later arena load makes no second bar.
    _roundBar = nullptr;
    ModeIntro = nullptr;
    ContentRoot = nullptr;
}

void GameModeUIController::OnArenaLoaded() {
    // Both the signal and Initialize can lead here, so a second call after a successful set-up has
    // to do nothing.
    if (_modeSetUp || !Match) return;
    const online::MatchInfo info = Match->Match();
    if (!info.HasSession) return;  // the session arrives with the match; the next arena load sets it up
    // Set before the bar is made, so a nested call returns at the guard. An unsupported mode
    // counts as set up too, and its error is logged once.
    _modeSetUp = true;
    // Calling an empty std::function throws, so the optional hook is tested first.
    const auto configure = [this](ScoreboardConfigFamily family) {
        if (ApplyScoreboardConfig) ApplyScoreboardConfig(family);
    };
    // The captures by reference are fine because the lambda runs within this call and is not
    // stored.
    const auto setUp = [&](const BarTemplate& bar, const IntroAudio& audio, ScoreboardConfigFamily family) {
        MakeRoundBar(bar);
        SetUpIntro(audio);
        configure(family);
    };
    switch (info.ModeType) {
        case GameModeType::FreeForAll:
            // Free for all borrows the team deathmatch bar but keeps its own intro sounds and
            // scoreboard columns.
            setUp(TeamDeathmatchBar, FreeForAllIntro, ScoreboardConfigFamily::FreeForAll);
            break;
        case GameModeType::TeamDeathmatch:
        case GameModeType::Duel:
        case GameModeType::FTUE:
        case GameModeType::Infected:
            setUp(TeamDeathmatchBar, TeamDeathmatchIntro, ScoreboardConfigFamily::TeamDeathmatch);
            break;
        case GameModeType::BattleBall:
            setUp(CaptureTheNukeBar, CaptureTheNukeIntro, ScoreboardConfigFamily::CaptureTheNuke);
            break;
        case GameModeType::FuelFrenzy:
            setUp(FuelFrenzyBar, FuelFrenzyIntro, ScoreboardConfigFamily::FuelFrenzy);
            break;
        case GameModeType::Survival:
            setUp(SurvivalBar, SurvivalIntro, ScoreboardConfigFamily::Survival);
            break;
        case GameModeType::Practice:
            // Practice selects columns and nothing else: RoundBar() stays null and the intro card
            // is not filled.
            configure(ScoreboardConfigFamily::FreeForAll);
            break;
        default:
            if (Logger)
                Logger->LogError("Unsupported game mode: {0}", static_cast<std::int32_t>(info.ModeType));
            // A mode not listed above, Invalid included, still gets a column set, but no bar and
            // no intro.
            configure(ScoreboardConfigFamily::TeamDeathmatch);
            break;
    }
}

// Uses Match without a null test, so it may be called only after OnArenaLoaded has checked it.
void GameModeUIController::SetUpIntro(const IntroAudio& audio) {
    if (ModeIntro == nullptr || !engine::IsAlive(ModeIntro)) return;
    const online::MatchInfo info = Match->Match();
    ModeIntroTexts texts = ModeIntroTextsFor(info.ModeType, info.GoalLimit, info.MutatorType);
    const engine::Color mode =
        CustomColors ? CustomColors->GetGameModeColor(info.ModeType) : engine::Color::White();
    const engine::Color colour{mode.r, mode.g, mode.b, mode.a};
    std::shared_ptr<engine::Sprite> icon;
    // The icon stays null when the data service, the atlas or the mode's record is missing; the
    // card is still filled with its texts.
    if (DataService && GameModeIcons)
        if (const std::shared_ptr<const data::GameMode> record = DataService->GetGameMode(info.ModeID))
            icon = GameModeIcons->GetGameModeSprite(record->Asset);
    // Moves the texts and the icon into the card, so they must not be read after this call.
    ModeIntro->Init(audio.Sfx, audio.Vo, std::move(icon), colour, std::move(texts.Title),
                    std::move(texts.Description), std::move(texts.Mutator));
}

void GameModeUIController::MakeRoundBar(const BarTemplate& bar) {
    // An unset template or a content root that is gone leaves _roundBar null, and the intro and
    // scoreboard are still set up.
    if (!bar || ContentRoot == nullptr || !engine::IsAlive(ContentRoot)) return;
    // A raw pointer to a scene object that may be destroyed earlier than this controller, which is
    // why Dispose asks IsAlive before using it.
    _roundBar = bar(*ContentRoot);
}

}  // namespace skyrend::hud
