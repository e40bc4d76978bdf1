/*
 * Adds the projectile and bomb templates a table lacks, then checks the flame reference of each
 * projectile template in it. The flame template must already be in the table, because the check
 * runs at the end of registration and throws.
 */
#include "game/entities/ProjectileTemplates.h"

#include "game/core/CoreErrors.h"
#include "game/entities/BombEntity.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/ProjectileEntity.h"

namespace skyrend::game {
namespace {

template <class T>
void AddTemplateUnlessPresent(vireo::EntityTable& table, const char* name,
                              std::string_view flameTemplateGUID) {
    // The name alone decides: an existing entry is kept as it is, whatever its type.
    if (table.FindByName(name) != nullptr) return;
    vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
    entity->SetName(name);
    // Only ProjectileEntity takes the flame reference; for the bomb the argument goes unused.
    if constexpr (std::is_same_v<T, ProjectileEntity>)
        entity->FlameEntityTemplate = std::string(flameTemplateGUID);
    table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
}

}  // namespace

void RegisterProjectileTemplates(vireo::EntityTable& table, std::string_view flameTemplateGUID) {
    AddTemplateUnlessPresent<ProjectileEntity>(table, ProjectileTemplateName, flameTemplateGUID);
    AddTemplateUnlessPresent<BombEntity>(table, BombTemplateName, flameTemplateGUID);
    ValidateProjectileTemplates(table);
}

// Walks all spawn IDs from 0 to Count() - 1, so templates that were there before are checked too.
void ValidateProjectileTemplates(const vireo::EntityTable& table) {
    for (std::uint32_t id = 0; id < table.Count(); ++id) {
        const auto* projectile = dynamic_cast<const ProjectileEntity*>(&table.FindBySpawnID(id));
        if (projectile == nullptr) continue;
        const bool found =
            !projectile->FlameEntityTemplate.empty() &&
            dynamic_cast<const FlameEntity*>(table.FindByGUID(projectile->FlameEntityTemplate)) != nullptr;
        if (!found) {
            throw InvalidOperationError(
                "Missing or invalid flame entity template reference (projectile template " +
                projectile->Name() + ")");
        }
    }
}

}  // namespace skyrend::game
