#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/webservices/LogRedaction.h"

namespace skyrend::data {
namespace {

struct RedactionCase {
    const char* name;
    std::string input;
    std::string expected;
};

class LogRedactionTest : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(LogRedactionTest, MasksCredentialValues) {
    EXPECT_EQ(LogRedaction::Redact(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogRedactionTest,
    ::testing::Values(
        RedactionCase{"AuthPayload", R"({"auth":{"user_id":7,"user_token":"abc123"}})",
                      R"({"auth":{"user_id":7,"user_token":"***"}})"},
        RedactionCase{
            "EveryKey",
            R"({"jwt":"a","kestro_token":"b","kestro_code":"c","redeem_key":"d","notification_token":"e","device_id":"f"})",
            R"({"jwt":"***","kestro_token":"***","kestro_code":"***","redeem_key":"***","notification_token":"***","device_id":"***"})"},
        RedactionCase{"BlanksAndEscapedQuote", R"({ "jwt" : "x\"y\\", "alias":"Ann"})",
                      R"({ "jwt" : "***", "alias":"Ann"})"},
        RedactionCase{"CaseOfKey", R"({"JWT":"tok"})", R"({"JWT":"***"})"},
        RedactionCase{"NumberValue", R"({"user_token":12345,"x":1})", R"({"user_token":***,"x":1})"},
        RedactionCase{"NullStays", R"({"user_token":null})", R"({"user_token":null})"},
        RedactionCase{"NestedValue", R"({"jwt":{"a":"b"},"z":0})", R"({"jwt":***,"z":0})"},
        RedactionCase{"QuotedJsonInString", R"({"text":"{\"jwt\":\"inner-secret\"}"})",
                      R"({"text":"{\"jwt\":\"***\"}"})"},
        RedactionCase{"LongerKeysUntouched", R"({"jwt_token_count":3,"old_user_token_hint":"h"})",
                      R"({"jwt_token_count":3,"old_user_token_hint":"h"})"},
        RedactionCase{"HeaderLine", "Authorization: jwt eyJhbGciOi.payload.sig\r\nHost: x",
                      "Authorization: ***\r\nHost: x"},
        RedactionCase{"CutOffStringMaskedToTheEnd", R"({"jwt":"abc)", R"({"jwt":"***)"},
        RedactionCase{"PlainText", "API POST Request https://h/v1/api/x",
                      "API POST Request https://h/v1/api/x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogRedactionExceptionTextTest, CutsTheParserQuoteOfTheText) {
    const std::runtime_error error(
        "[json.exception.parse_error.101] parse error at line 1: syntax error; last read: '\"secr'");
    EXPECT_EQ(LogRedaction::ExceptionText(error),
              "[json.exception.parse_error.101] parse error at line 1: syntax error");
}

}  // namespace
}  // namespace skyrend::data
