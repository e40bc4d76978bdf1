#pragma once
// Splits a command line into tokens. A command line is one whose first non-blank character is "/"; that
// "/" is dropped. Blanks separate tokens; double quotes enclose a token that may hold blanks or be empty.
// There is no escape: a double quote is never part of a token, and an unclosed quote runs to the end.
// Tokens are capped at MaxTokenLength characters. Not thread-safe: the token buffer is reused.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vireo {

class CommandLexer {
public:
    static constexpr std::size_t MaxTokenLength = 4096;

    CommandLexer();

    // Blank and empty strings count as command strings (they yield no tokens).
    static bool IsCommandString(std::string_view input);
    // Appends the tokens to `outputTokens`. A longer token raises an invalid-operation NetcodeError.
    void Tokenize(std::string_view input, std::vector<std::string>& outputTokens);

private:
    std::string _tokenBuffer;
};

}  // namespace vireo
