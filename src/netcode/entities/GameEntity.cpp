#include "netcode/entities/GameEntity.h"

#include "netcode/entities/GameEngine.h"

namespace vireo {

void GameEntity::Destroy() {
    if (_isDestroyed) {
        if (_engine != nullptr)
            _engine->Logger().LogWarning("Attempted to destroy GameEntity more than once");
        return;
    }
    Dispose();
    _isDestroyed = true;
}

void* GameEntity::CastOnce(KindCast cast) {
    for (const KnownKind& known : _knownKinds) {
        if (known.cast == cast) return known.asKind;
    }
    void* asKind = cast(*this);
    _knownKinds[_nextKindSlot] = {cast, asKind};
    _nextKindSlot = static_cast<std::uint8_t>((_nextKindSlot + 1) % KindSlots);
    return asKind;
}

void GameEntity::Reset() {
    _enabled = false;
    _isDestroyed = true;
    _engine = nullptr;
    _lifeToken.reset();
}

zarvo::IZarvoLog* GameEntity::Logger() const {
    return _engine != nullptr ? &_engine->Logger() : nullptr;
}

IDebugDrawer* GameEntity::DebugDrawer() const {
    return _engine != nullptr ? _engine->DebugDrawer() : nullptr;
}

GameContext GameEntity::Context() const {
    return _engine != nullptr ? _engine->ContextType() : GameContext::Client;
}

std::weak_ptr<const void> GameEntity::LifeToken() const {
    if (!_lifeToken) _lifeToken = std::make_shared<const char>('\0');
    return _lifeToken;
}

void GameEntity::Describe(zarvo::TypeBuilder<GameEntity>& type) {
    type.Name("Vireo.Core.GameEngine.GameEntity").Base<INetworkedEntity>();
    type.Field("Name", &GameEntity::_name);
    type.Field("GUID", &GameEntity::_guid);
}

}  // namespace vireo
