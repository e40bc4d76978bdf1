#pragma once
// Binds text commands to described methods and runs them by name, filtered by the role of the engine that
// runs them. A class offers commands by attaching a `Command` to methods in its description (see
// Command.h); their parameters are std::uint16_t, std::int32_t, float, bool or std::string, converted from
// the argument tokens. A failing conversion or a wrong argument count raises the invalid-operation
// NetcodeError "Invalid parameters"; an error raised inside a command propagates as it is.
// Not thread-safe: an engine belongs to one entity engine and is used on that engine's thread.

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/util/Reflection.h"
#include "netcode/commands/Command.h"
#include "netcode/commands/CommandContext.h"
#include "netcode/commands/CommandLexer.h"

namespace vireo {

class CommandEngine {
public:
    class CommandHandler {
    public:
        using Converter = bool (*)(std::string_view text, std::any& value);

        // Raises an invalid-operation NetcodeError when a parameter type has no text conversion.
        CommandHandler(void* context, const zarvo::TypeInfo& type, const zarvo::MethodInfo& method,
                       Command commandProps);

        void Execute(const std::vector<std::string>& args);
        const Command& CommandProperties() const { return _commandProperties; }
        // "Class.Method" of the bound method.
        std::string BoundName() const;

    private:
        void* _context;
        const zarvo::TypeInfo* _type;
        const zarvo::MethodInfo* _method;
        std::vector<Converter> _paramConverters;
        std::vector<std::any> _paramList;  // reused by every call
        Command _commandProperties;
    };

    CommandEngine() = default;

    // Binds every command method described for T (its own and those inherited through Base<>()) to
    // `context`, which must outlive the bindings. A name bound already stops the bind with an
    // invalid-operation NetcodeError; earlier bindings stay.
    template <class T>
    void BindAll(T& context) {
        BindAll(zarvo::TypeOf<T>(), static_cast<void*>(&context));
    }
    void BindAll(const zarvo::TypeInfo& type, void* context);

    // Runs the named command when it exists and its context shares a flag with `context`.
    void Execute(const std::string& command, const std::vector<std::string>& args, CommandContext context);
    // Runs a whole command line; a line that is not a command string raises an invalid-operation error.
    void Execute(std::string_view commandLine, CommandContext context);
    bool IsCommandString(std::string_view command) const { return CommandLexer::IsCommandString(command); }

    std::size_t HandlerCount() const { return _handlers.size(); }

private:
    std::unordered_map<std::string, CommandHandler> _handlers;
    CommandLexer _lexer;
    std::vector<std::string> _tokens;
};

}  // namespace vireo
