/*
 * Scans a line once, character by character, collecting each token in a reused buffer that is
 * flushed to the output at a blank or a quote.
 */
#include "netcode/commands/CommandLexer.h"

#include "netcode/io/NetcodeError.h"

namespace vireo {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

CommandLexer::CommandLexer() {
    _tokenBuffer.reserve(MaxTokenLength);
}

bool CommandLexer::IsCommandString(std::string_view input) {
    for (char c : input) {
        if (!IsBlank(c)) return c == '/';
    }
    return true;
}

void CommandLexer::Tokenize(std::string_view input, std::vector<std::string>& outputTokens) {
    bool skipSlash = IsCommandString(input);
    bool inQuotes = false;
    _tokenBuffer.clear();
    const auto append = [this](char c) {
        // Checked before the character is added: 4096 characters fit, the next one raises.
        if (_tokenBuffer.size() >= MaxTokenLength) {
            _tokenBuffer.clear();
            ThrowError(ErrorKind::InvalidOperation, "Command token is longer than 4096 characters");
        }
        _tokenBuffer.push_back(c);
    };
    const auto flush = [&] {
        outputTokens.push_back(_tokenBuffer);
        _tokenBuffer.clear();
    };
    for (char c : input) {
        // Only the first slash is dropped, so "/a/b" yields "a/b".
        if (skipSlash && c == '/') {
            skipSlash = false;
        } else if (inQuotes) {
            if (c == '"') {
                flush();  // a quoted token counts even when empty
                inQuotes = false;
            } else {
                append(c);
            }
        } else if (IsBlank(c)) {
            if (!_tokenBuffer.empty()) flush();
        } else if (c == '"') {
            // An opening quote also ends the token before it: ab"c d" yields "ab" and "c d".
            if (!_tokenBuffer.empty()) flush();
            inQuotes = true;
        } else {
            append(c);
        }
    }
    // Emits the last token, which no blank or closing quote has ended.
    if (!_tokenBuffer.empty()) flush();
}

}  // namespace vireo
