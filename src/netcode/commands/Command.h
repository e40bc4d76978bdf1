#pragma once
// Marks a described method as a text command: attach it when describing the method,
//   t.Method("AddBot", &Room::AddBot, vireo::Command("sv_add_bot", vireo::CommandContext::Server));
// and CommandEngine::BindAll binds the command name to that method.

#include <string>
#include <utility>

#include "netcode/commands/CommandContext.h"

namespace vireo {

struct Command {
    explicit Command(std::string commandName, CommandContext context = CommandContext::All)
        : Context(context), CommandName(std::move(commandName)) {}

    CommandContext Context;
    std::string CommandName;
};

}  // namespace vireo
