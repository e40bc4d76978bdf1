/*
 * Keeps a bounded queue of redacted messages and renders it in two ways. Add is the only way in,
 * so masking there covers both outputs. PanelText builds into a shared buffer and returns a view
 * of it, while CopyText builds a string that the caller owns.
 */
#include "devtools/console/ConsoleLog.h"

#include "data/webservices/LogRedaction.h"

namespace skyrend::devtools {

void ConsoleLog::Add(engine::LogType type, std::string_view text, std::string_view stackTrace) {
    _logs.push_back({type, data::LogRedaction::Redact(text), data::LogRedaction::Redact(stackTrace)});
    // Each call adds one entry, so removing one is enough to restore the limit.
    if (_logs.size() > MaxEntries) _logs.pop_front();
}

std::string_view ConsoleLog::Colour(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Exception:
            return "d63d0a";
        case engine::LogType::Assert:
        case engine::LogType::Log:
            return "ffffff";
        case engine::LogType::Warning:
            return "f4f442";
    }
    return {};
}

std::string_view ConsoleLog::PanelText() {
    // Ends the life of the view returned by the previous call.
    _sb.clear();
    for (const LogMessage& message : _logs) {
        _sb += "<color=#";
        _sb += Colour(message.Type);
        _sb += '>';
        _sb += message.LogString;
        _sb += '\n';
        // Assert and Log messages keep their trace in the queue but not in the panel; CopyText
        // writes it for them too.
        const bool traced = message.Type == engine::LogType::Error ||
                            message.Type == engine::LogType::Warning ||
                            message.Type == engine::LogType::Exception;
        if (traced) _sb += message.StackTrace;
    }
    const std::string_view text = _sb;
    // Cuts from the front so that the newest text stays: of 16400 characters the first 18 are
    // dropped.
    return text.size() > MaxTextLength ? text.substr(text.size() - MaxTextLength) : text;
}

std::string ConsoleLog::CopyText() const {
    std::string text;
    for (const LogMessage& message : _logs) {
        text += message.LogString;
        text += '\n';
        if (!message.StackTrace.empty()) {
            text += message.StackTrace;
            text += '\n';
        }
    }
    return text;
}

}  // namespace skyrend::devtools
