/*
 * Takes a bot from the object pool, gives it the template name and hands it to the entity table as
 * a template.
 */
#include "game/ai/BotEntities.h"

#include "game/ai/BotPlayerEntity.h"
#include "netcode/io/ObjectPool.h"

namespace skyrend::game {

void RegisterBotEntities(vireo::EntityTable& table) {
    vireo::Pooled<BotPlayerEntity> bot = vireo::ObjectPool<BotPlayerEntity>::Get();
    bot->SetName(BotPlayerEntity::TemplateName);
    table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(bot)));
}

}  // namespace skyrend::game
