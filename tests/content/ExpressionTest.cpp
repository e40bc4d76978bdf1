/*
 * Checks Evaluate against two tables of short formulas, one with known values and one with texts
 * that must throw ContentError.
 */
#include "Expression.h"

#include <gtest/gtest.h>

#include "ContentError.h"

namespace skyrend::content {
namespace {

TEST(ExpressionTest, EvaluatesWithPrecedenceVariablesAndFunctions) {
    const Variables variables = {{"i", 7}, {"r", 4}};
    // Angles are in degrees: cos(180) * r is -1 * 4 = -4. With i = 7, 3 + i % 6 is 3 + 1 = 4.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3 + i % 6", 4},    {"2 + 3 * 4", 14},    {"(2 + 3) * 4", 20}, {"-r / 2", -2},  {"10 - 4 - 3", 3},
        {"floor(i / 2)", 3}, {"cos(180) * r", -4}, {"sin(90) + 1", 2},  {"  1.5*r ", 6}, {"i", 7},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.text, variables), c.value, 1e-9) << c.text;
    }
}

TEST(ExpressionTest, RejectsTextItCannotRead) {
    const Variables variables = {{"i", 1}};
    for (const char* text : {"", "1 +", "(1 + 2", "k + 1", "1 / 0", "2 % 0", "tan(1)", "1 2", "i $ 2"}) {
        EXPECT_THROW(Evaluate(text, variables), ContentError) << text;
    }
}

}  // namespace
}  // namespace skyrend::content
