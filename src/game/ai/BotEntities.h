#pragma once
// The entity templates of the bot player.

#include "netcode/entities/EntityTable.h"

namespace skyrend::game {

// Registers the bot player template BotPlayerEntity::TemplateName ("BotPlayer").
void RegisterBotEntities(vireo::EntityTable& table);

}  // namespace skyrend::game
