// Text commands: the lexer, binding through class descriptions, typed arguments and role filtering.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "netcode/commands/CommandEngine.h"
#include "netcode/commands/CommandLexer.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {
namespace {

using Tokens = std::vector<std::string>;

// One line and what the lexer makes of it. IsCommand and Expected are independent: a line that is
// not a command is still split into tokens.
struct LexCase {
    std::string Input;
    bool IsCommand;
    Tokens Expected;
};

// Failure messages show the line, quoted, rather than the case's bytes.
void PrintTo(const LexCase& c, std::ostream* os) {
    *os << '"' << c.Input << '"';
}

class CommandLexerTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(CommandLexerTest, SplitsTheLineIntoTokens) {
    CommandLexer lexer;
    EXPECT_EQ(CommandLexer::IsCommandString(GetParam().Input), GetParam().IsCommand);
    Tokens tokens;
    lexer.Tokenize(GetParam().Input, tokens);
    EXPECT_EQ(tokens, GetParam().Expected);
}

// The slash that opens a command is dropped, but "/a/b" keeps its inner one and a quoted "/c"
// stays whole. A quote ends the token before it, which makes /a"b c"d three tokens. Empty quotes
// give an empty token, and an unclosed quote runs to the end of the line. Blank lines count as
// commands with no tokens.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLexerTest,
    ::testing::Values(LexCase{"/sv_add_bot 3", true, {"sv_add_bot", "3"}},
                      LexCase{"/say \"hi there\" x", true, {"say", "hi there", "x"}},
                      LexCase{"/cmd \"\"", true, {"cmd", ""}}, LexCase{"/a\"b c\"d", true, {"a", "b c", "d"}},
                      LexCase{"  /sv_pause", true, {"sv_pause"}}, LexCase{"\t/x\ty  ", true, {"x", "y"}},
                      LexCase{"/sv_add_bot  2", true, {"sv_add_bot", "2"}},
                      LexCase{"/say \"open end", true, {"say", "open end"}},
                      LexCase{"/a/b \"/c\"", true, {"a/b", "/c"}}, LexCase{"/", true, {}},
                      LexCase{"", true, {}}, LexCase{"   ", true, {}},
                      LexCase{"hello /sv_pause", false, {"hello", "/sv_pause"}}));

TEST(CommandLexerLimitTest, TokensAreCappedAt4096Characters) {
    CommandLexer lexer;
    Tokens tokens;
    const std::string longest(CommandLexer::MaxTokenLength, 'x');
    lexer.Tokenize("/cmd " + longest, tokens);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], longest);

    // Both lines make a token of 4097 characters. In the second, the extra one is the space before
    // the closing quote, which counts because it is quoted.
    for (const std::string& line : {"/cmd " + longest + "x", "/cmd \"" + longest + " \""}) {
        tokens.clear();
        EXPECT_THROW(lexer.Tokenize(line, tokens), NetcodeError);
    }
    tokens.clear();
    lexer.Tokenize("/after failure", tokens);  // the buffer starts clean again
    EXPECT_EQ(tokens, (Tokens{"after", "failure"}));
}

// ---- binding and running ----

class ToyCommands {
public:
    void AddBot(std::int32_t count) { Calls.push_back("AddBot(" + std::to_string(count) + ")"); }
    void God(std::uint16_t player, bool on) {
        Calls.push_back("God(" + std::to_string(player) + "," + (on ? "on" : "off") + ")");
    }
    // std::to_string writes six decimals, so a scale of 0.5 is recorded as 0.500000.
    void SetTimescale(float scale) { Calls.push_back("SetTimescale(" + std::to_string(scale) + ")"); }
    void Say(const std::string& text) { Calls.push_back("Say(" + text + ")"); }
    void Pause() { Calls.push_back("Pause()"); }
    void Freeze() { Calls.push_back("Freeze()"); }
    void Fail() { throw std::runtime_error("the command's own failure"); }
    void Helper() { Calls.push_back("Helper()"); }

    // Ties command names to methods; a method's own name does not work as a command. Commands
    // given without a context, such as sv_add_bot, run for both the server and the client role.
    static void Describe(zarvo::TypeBuilder<ToyCommands>& t) {
        t.Name("Toy.Commands");
        t.Method("AddBot", &ToyCommands::AddBot, Command("sv_add_bot"));
        t.Method("God", &ToyCommands::God, Command("sv_god", CommandContext::Server));
        t.Method("SetTimescale", &ToyCommands::SetTimescale,
                 Command("sv_set_timescale", CommandContext::Server));
        t.Method("Say", &ToyCommands::Say, Command("say"));
        t.Method("Pause", &ToyCommands::Pause, Command("sv_pause", CommandContext::Server));
        t.Method("Freeze", &ToyCommands::Freeze, Command("cl_freeze_input", CommandContext::Client));
        t.Method("Fail", &ToyCommands::Fail, Command("sv_fail"));
        t.Method("Helper", &ToyCommands::Helper);  // not a command
    }

    std::vector<std::string> Calls;
};

class CommandEngineTest : public ::testing::Test {
protected:
    // The engine calls this very object, so its calls can be read from toy.Calls afterwards. toy
    // is declared first and therefore outlives the engine.
    void SetUp() override { engine.BindAll(toy); }
    ToyCommands toy;
    CommandEngine engine;
};

// An empty Calls list means that the line must be accepted and do nothing: an exception from
// Execute would fail the test.
struct RunCase {
    std::string Line;
    std::vector<std::string> Calls;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << '"' << c.Line << '"';
}

class CommandRunTest : public CommandEngineTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CommandRunTest, ConvertsTheArgumentsAndCallsTheBoundMethod) {
    engine.Execute(GetParam().Line, CommandContext::Server);
    EXPECT_EQ(toy.Calls, GetParam().Calls);
}

// A leading plus sign is accepted, booleans ignore case, and 65535 is the largest 16-bit player
// number. A lone slash, an unknown name and a method bound to no command are passed over without
// an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandRunTest,
    ::testing::Values(RunCase{"/sv_add_bot 3", {"AddBot(3)"}}, RunCase{"/sv_add_bot  2", {"AddBot(2)"}},
                      RunCase{"/sv_add_bot -4", {"AddBot(-4)"}}, RunCase{"/sv_add_bot +4", {"AddBot(4)"}},
                      RunCase{"  /sv_pause", {"Pause()"}}, RunCase{"/sv_god 65535 TRUE", {"God(65535,on)"}},
                      RunCase{"/sv_god 0 false", {"God(0,off)"}},
                      RunCase{"/sv_set_timescale 0.5", {"SetTimescale(0.500000)"}},
                      RunCase{"/say \"hi there\"", {"Say(hi there)"}}, RunCase{"/say \"\"", {"Say()"}},
                      RunCase{"/", {}}, RunCase{"/sv_unknown 1", {}}, RunCase{"/Helper", {}}));

class InvalidParametersTest : public CommandEngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(InvalidParametersTest, FailsWithoutCallingTheMethod) {
    try {
        engine.Execute(GetParam(), CommandContext::Server);
        // Reached only when Execute returned normally. ADD_FAILURE records the failure without
        // leaving the function, so Calls is still checked below.
        ADD_FAILURE() << GetParam() << " ran";
    } catch (const NetcodeError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InvalidOperation);
        EXPECT_STREQ(e.what(), "Invalid parameters");
    }
    EXPECT_TRUE(toy.Calls.empty());
}

// Too few or too many arguments, text that does not convert as a whole (1.5 for an integer), and
// values out of range: 2147483648 is one above the 32-bit maximum, 65536 one above the 16-bit one,
// and 1e50 exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Lines, InvalidParametersTest,
                         ::testing::Values("/sv_add_bot", "/sv_add_bot two", "/sv_add_bot 1 2",
                                           "/sv_add_bot 1.5", "/sv_add_bot 2147483648", "/sv_add_bot \"\"",
                                           "/sv_god 65536 true", "/sv_god -1 true", "/sv_god 1 yes",
                                           "/sv_set_timescale abc", "/sv_set_timescale 1e50",
                                           "/sv_pause now"));

// A command meant for the other role is skipped silently; it does not fail as bad arguments do.
TEST_F(CommandEngineTest, RunsOnlyCommandsWhoseContextSharesAFlagWithTheEngineRole) {
    engine.Execute("/cl_freeze_input", CommandContext::Server);
    engine.Execute("/sv_pause", CommandContext::Client);
    EXPECT_TRUE(toy.Calls.empty());
    engine.Execute("/cl_freeze_input", CommandContext::Client);
    engine.Execute("/sv_add_bot 1", CommandContext::Client);
    // This overload takes the name without its slash and arguments that are already split.
    engine.Execute("sv_add_bot", {"2"}, CommandContext::Server);
    EXPECT_EQ(toy.Calls, (std::vector<std::string>{"Freeze()", "AddBot(1)", "AddBot(2)"}));
}

TEST_F(CommandEngineTest, ANonCommandLineIsRefusedAndACommandsOwnErrorPassesThrough) {
    try {
        engine.Execute("hello /sv_pause", CommandContext::Server);
        ADD_FAILURE() << "ran";
    } catch (const NetcodeError& e) {
        EXPECT_STREQ(e.what(), "Attempted to invoke command with non-command string");
    }
    try {
        engine.Execute("/sv_fail", CommandContext::Server);
        ADD_FAILURE() << "did not fail";
    } catch (const std::runtime_error& e) {
        // The cast would find a NetcodeError here, so a null result shows that the engine did not
        // wrap the command's exception in one of its own.
        EXPECT_EQ(dynamic_cast<const NetcodeError*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "the command's own failure");
    }
    EXPECT_TRUE(engine.IsCommandString(" /x"));
}

class OtherCommands {
public:
    void Extra() { Calls.push_back("Extra()"); }
    void PauseToo() {}
    void Late() { Calls.push_back("Late()"); }

    static void Describe(zarvo::TypeBuilder<OtherCommands>& t) {
        t.Name("Toy.Other");
        t.Method("Extra", &OtherCommands::Extra, Command("sv_extra"));
        // Clashes with the sv_pause of ToyCommands. Standing between Extra and Late, it shows what
        // a failed bind does to the entries before and after it.
        t.Method("PauseToo", &OtherCommands::PauseToo, Command("sv_pause"));
        t.Method("Late", &OtherCommands::Late, Command("sv_late"));
    }

    std::vector<std::string> Calls;
};

TEST_F(CommandEngineTest, BindingANameTwiceStopsTheBindAndKeepsEarlierBindings) {
    OtherCommands other;
    try {
        engine.BindAll(other);
        ADD_FAILURE() << "bound twice";
    } catch (const NetcodeError& e) {
        EXPECT_STREQ(
            e.what(),
            "Cannot bind command sv_pause to Toy.Other.PauseToo, it is already bound to Toy.Commands.Pause");
    }
    // Methods are bound in the order they are described, and the clash does not undo what came
    // before: sv_extra works, sv_late was not reached and runs nothing, and sv_pause still calls
    // its first owner.
    engine.Execute("/sv_pause", CommandContext::Server);
    engine.Execute("/sv_extra", CommandContext::Server);
    engine.Execute("/sv_late", CommandContext::Server);
    EXPECT_EQ(toy.Calls, std::vector<std::string>{"Pause()"});
    EXPECT_EQ(other.Calls, std::vector<std::string>{"Extra()"});
}

class BaseCommands {
public:
    virtual ~BaseCommands() = default;
    void Kick(std::uint16_t player) { Calls.push_back("Kick(" + std::to_string(player) + ")"); }
    void Idle() { Calls.push_back("Base.Idle()"); }
    static void Describe(zarvo::TypeBuilder<BaseCommands>& t) {
        t.Method("Kick", &BaseCommands::Kick, Command("sv_kick_player"));
        t.Method("Idle", &BaseCommands::Idle, Command("sv_idle"));
    }
    std::vector<std::string> Calls;
};

class PaddedBase {
public:
    virtual ~PaddedBase() = default;
    std::int64_t Padding[3] = {};  // puts BaseCommands at an offset inside DerivedCommands
};

// A bound call must move from the derived object's address to that of its BaseCommands part, since
// PaddedBase is the first base. Idle is not virtual, so it hides the base method and does not
// override it in the C++ sense.
class DerivedCommands : public PaddedBase, public BaseCommands {
public:
    void Idle() { Calls.push_back("Derived.Idle()"); }
    static void Describe(zarvo::TypeBuilder<DerivedCommands>& t) {
        t.Base<BaseCommands>();
        t.Method("Idle", &DerivedCommands::Idle, Command("sv_idle"));
    }
};

TEST(CommandInheritanceTest, InheritedCommandsRunOnTheDerivedObjectAndOverridesReplaceThem) {
    DerivedCommands derived;
    CommandEngine engine;
    engine.BindAll(derived);
    // Two and not three: sv_idle is described by both classes, and the derived entry replaces the
    // inherited one. Unlike a clash between two bound objects, this is no error.
    EXPECT_EQ(engine.HandlerCount(), 2u);
    engine.Execute("/sv_kick_player 4", CommandContext::Server);
    engine.Execute("/sv_idle", CommandContext::Server);
    EXPECT_EQ(derived.Calls, (std::vector<std::string>{"Kick(4)", "Derived.Idle()"}));
}

class UnsupportedCommands {
public:
    void Precise(double) {}
    static void Describe(zarvo::TypeBuilder<UnsupportedCommands>& t) {
        t.Method("Precise", &UnsupportedCommands::Precise, Command("sv_precise"));
    }
};

TEST(CommandBindingTest, AParameterTypeWithoutTextConversionCannotBeBound) {
    UnsupportedCommands commands;
    CommandEngine engine;
    // Refused when binding, before any line is run: a float parameter can be bound, a double
    // cannot. The failed method leaves no handler behind.
    EXPECT_THROW(engine.BindAll(commands), NetcodeError);
    EXPECT_EQ(engine.HandlerCount(), 0u);
}

}  // namespace
}  // namespace vireo
