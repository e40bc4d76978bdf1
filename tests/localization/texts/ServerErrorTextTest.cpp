/*
 * Checks which text is shown for an error sent by a server. A message that is a known key is
 * translated and filled with its parameters, and a plain sentence passes through unchanged. A
 * missing error has a term of its own.
 */
#include <gtest/gtest.h>

#include "localization/LocalizationFixture.h"
#include "localization/texts/ServerErrorText.h"

namespace skyrend::localization::test {
namespace {

class ServerErrorTextTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Load(
            "@language en\n"
            "api/clan.clanFull = This clan is full.\n"
            "api/clan.minimumValor = You need {[0]} valor to join {[1]}.\n"
            "api/responseerror = The server sent an answer we could not read.\n");
    }
};

TEST_F(ServerErrorTextTest, ConversionTable) {
    using Params = std::optional<std::vector<std::string>>;
    // No parameters and an empty list are different inputs. For an unknown key, nullopt shows the
    // message as it came, while a list, even an empty one, gives no text. For a known key, an
    // empty list leaves the placeholders standing.
    const struct {
        std::string_view message;
        Params parameters;
        std::string expected;
    } cases[] = {
        {"api/clan.clanFull", std::nullopt, "This clan is full."},
        {"api/clan.minimumValor", Params{{"250", "Night Owls"}}, "You need 250 valor to join Night Owls."},
        {"api/clan.minimumValor", Params{std::vector<std::string>{}}, "You need {[0]} valor to join {[1]}."},
        {"api/clan.brandNewReason", std::nullopt, "api/clan.brandNewReason"},
        {"api/clan.brandNewReason", Params{std::vector<std::string>{}}, "<none>"},
        {"api/clan.brandNewReason", Params{{"x"}}, "<none>"},
        {"Server is under maintenance.", std::nullopt, "Server is under maintenance."},
        {"{[0]} is sent as data", std::nullopt, "{[0]} is sent as data"},
    };
    for (const auto& c : cases) {
        // The message is printed on a mismatch, since several cases share one assertion.
        EXPECT_EQ(Text(ServerErrorText::FromError(c.message, c.parameters)), c.expected) << c.message;
    }
    // Reads api/responseerror, which is why the fixture loads that term.
    EXPECT_EQ(Text(ServerErrorText::ForMissingError()), "The server sent an answer we could not read.");
}

}  // namespace
}  // namespace skyrend::localization::test
