#pragma once
// The console's log panel store: the last 5000 messages of the application log, the panel's coloured text
// (at most its last 16382 characters) and the plain text the copy action puts on the clipboard. Every
// message is masked by the transport's redaction when it arrives, so neither the panel nor the clipboard
// ever holds a credential.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Console.h"

namespace skyrend::devtools {

struct LogMessage {
    engine::LogType Type = engine::LogType::Log;
    std::string LogString;
    std::string StackTrace;
};

class ConsoleLog {
public:
    static constexpr std::size_t MaxEntries = 5000;
    static constexpr std::size_t MaxTextLength = 16382;

    // Queues the message, redacted; the oldest goes once more than MaxEntries are held.
    void Add(engine::LogType type, std::string_view text, std::string_view stackTrace = {});
    const std::deque<LogMessage>& Messages() const { return _logs; }

    // The panel's text: per message "<color=#rrggbb>" (none for an unknown type), its text and a new line,
    // then for errors, warnings and exceptions its stack trace. The last MaxTextLength characters. The
    // returned text stays valid until the next call.
    std::string_view PanelText();
    // Per message its text on one line, then its stack trace on one line when it has one.
    std::string CopyText() const;

    // The colour of a type's lines; empty for a type the panel does not know.
    static std::string_view Colour(engine::LogType type);

private:
    std::deque<LogMessage> _logs;
    std::string _sb;
};

}  // namespace skyrend::devtools
