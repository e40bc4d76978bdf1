/*
 * Turns text command lines into calls of described methods. Binding walks a type's method
 * descriptions, picks a text converter for each parameter and stores a handler under the command's
 * name. Running a line passes it through the lexer, then the name lookup and context check, then
 * the handler, which converts the tokens and invokes the method. Handlers keep raw pointers to the
 * bound object and to its descriptions, so all of these must stay in place while commands can run.
 */
#include "netcode/commands/CommandEngine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

#include "netcode/io/NetcodeError.h"

namespace vireo {
namespace {

constexpr const char* InvalidParameters = "Invalid parameters";

// Returns a view into the caller's text; an all-blank string ends up empty.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Decimal text, an optional sign, blanks around it; a value outside the type's range fails.
template <class N>
bool ConvertNumber(std::string_view text, std::any& value) {
    text = Trim(text);
    // std::from_chars accepts no leading plus, so one is taken off here: "+7" is parsed as "7".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    N number{};
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<N>) {
        result = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    } else {
        result = std::from_chars(text.data(), text.data() + text.size(), number, 10);
    }
    // The parse must reach the end of the text, so "12x" fails although 12 was read. For
    // std::uint16_t, "70000" fails as out of range, and "-1" fails because a minus sign is
    // accepted for signed types only.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
    value = number;
    return true;
}

bool ConvertBool(std::string_view text, std::any& value) {
    text = Trim(text);
    const auto equalsIgnoringCase = [&](std::string_view word) {
        // The four-iterator form compares lengths too, so "tru" does not match. Only the typed
        // text is lowered, so `word` has to be given in lower case.
        return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equalsIgnoringCase("true")) {
        value = true;
    } else if (equalsIgnoringCase("false")) {
        value = false;
    } else {
        return false;
    }
    return true;
}

// Unlike the other conversions this one does not trim, so a quoted token keeps its outer blanks.
bool ConvertString(std::string_view text, std::any& value) {
    value = std::string(text);
    return true;
}

// Types must match exactly. Supporting another parameter type takes a new line here; the null
// result makes the handler's constructor raise.
CommandEngine::CommandHandler::Converter ConverterFor(zarvo::TypeId type) {
    if (type == zarvo::TypeIdOf<std::uint16_t>()) return &ConvertNumber<std::uint16_t>;
    if (type == zarvo::TypeIdOf<std::int32_t>()) return &ConvertNumber<std::int32_t>;
    if (type == zarvo::TypeIdOf<float>()) return &ConvertNumber<float>;
    if (type == zarvo::TypeIdOf<bool>()) return &ConvertBool;
    if (type == zarvo::TypeIdOf<std::string>()) return &ConvertString;
    return nullptr;
}

}  // namespace

CommandEngine::CommandHandler::CommandHandler(void* context, const zarvo::TypeInfo& type,
                                              const zarvo::MethodInfo& method, Command commandProps)
    : _context(context),
      _type(&type),
      _method(&method),
      _paramList(method.ParameterTypes.size()),
      _commandProperties(std::move(commandProps)) {
    for (const zarvo::TypeId parameter : method.ParameterTypes) {
        const Converter converter = ConverterFor(parameter);
        if (converter == nullptr) {
            ThrowError(ErrorKind::InvalidOperation, "Cannot bind command " + _commandProperties.CommandName +
                                                        " to " + BoundName() + ", parameter type " +
                                                        zarvo::NameOf(parameter) + " has no text conversion");
        }
        // One converter per parameter, in order, keeps this list as long as `_paramList`.
        _paramConverters.push_back(converter);
    }
}

std::string CommandEngine::CommandHandler::BoundName() const {
    return _type->Name + "." + _method->Name;
}

void CommandEngine::CommandHandler::Execute(const std::vector<std::string>& args) {
    // Comes before the loop because the argument index is also used on both parameter lists.
    if (args.size() != _paramConverters.size()) ThrowError(ErrorKind::InvalidOperation, InvalidParameters);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The method is invoked only once all arguments have converted; after a failure the next
        // call refills the slots from the first one on.
        if (!_paramConverters[i](args[i], _paramList[i])) {
            ThrowError(ErrorKind::InvalidOperation, InvalidParameters);
        }
    }
    _method->Invoke(_context, _paramList);
}

void CommandEngine::BindAll(const zarvo::TypeInfo& type, void* context) {
    for (const zarvo::MethodInfo& method : type.Methods) {
        // The pointer form of any_cast yields null for a method with no attribute or one of
        // another type, so undecorated methods are skipped.
        const auto* command = std::any_cast<Command>(&method.Attribute);
        if (command == nullptr) continue;
        const auto existing = _handlers.find(command->CommandName);
        if (existing != _handlers.end()) {
            ThrowError(ErrorKind::InvalidOperation,
                       "Cannot bind command " + command->CommandName + " to " + type.Name + "." +
                           method.Name + ", it is already bound to " + existing->second.BoundName());
        }
        _handlers.emplace(command->CommandName, CommandHandler(context, type, method, *command));
    }
}

void CommandEngine::Execute(const std::string& command, const std::vector<std::string>& args,
                            CommandContext context) {
    const auto handler = _handlers.find(command);
    // An unknown name and a command of the other role are both ignored without an error. Server
    // (2) against All (3) shares flag 2 and runs; Client (1) against Server (2) gives 0 and does
    // not.
    if (handler == _handlers.end() || !SharesFlag(handler->second.CommandProperties().Context, context))
        return;
    handler->second.Execute(args);
}

void CommandEngine::Execute(std::string_view commandLine, CommandContext context) {
    if (!CommandLexer::IsCommandString(commandLine)) {
        ThrowError(ErrorKind::InvalidOperation, "Attempted to invoke command with non-command string");
    }
    // Tokenize appends, so tokens of the previous line have to go first.
    _tokens.clear();
    _lexer.Tokenize(commandLine, _tokens);
    if (_tokens.empty()) return;
    // A command may run another command line on this engine: work on a copy of the tokens.
    std::vector<std::string> args(_tokens.begin() + 1, _tokens.end());
    const std::string name = std::move(_tokens.front());
    Execute(name, args, context);
}

}  // namespace vireo
