/*
 * Implements the end of an entity's life, its memory of kinds, and the life tokens through which
 * others refer to it weakly. Destroy only marks the entity; Reset later detaches it and drops the
 * token, which expires the weak references. Tokens draw their memory from TokenStorage, a
 * mutex-guarded free list shared by all threads, through TokenAllocator.
 */
#include "netcode/entities/GameEntity.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

#include "netcode/entities/GameEngine.h"

namespace vireo {

void GameEntity::Destroy() {
    if (_isDestroyed) {
        if (_engine != nullptr)
            _engine->Logger().LogWarning("Attempted to destroy GameEntity more than once");
        return;
    }
    // Dispose runs before the mark is set, so during it the entity still reads as not destroyed.
    Dispose();
    _isDestroyed = true;
}

// Null answers are stored as well, so a repeated "not this kind" is also just a lookup. The slots
// form a ring: after slot 11 comes (11 + 1) % 12 = 0.
void* GameEntity::CastOnce(KindCast cast) {
    void* asKind = cast(*this);
    _knownKinds[_nextKindSlot] = {cast, asKind};
    _nextKindSlot = static_cast<std::uint8_t>((_nextKindSlot + 1) % KindSlots);
    return asKind;
}

void GameEntity::Reset() {
    _enabled = false;
    _isDestroyed = true;
    _engine = nullptr;
    _context = GameContext::Client;
    // The entity holds the owning reference and hands out weak ones, so letting go here expires
    // them; the next LifeToken call makes a new token.
    _lifeToken.reset();
}

zarvo::IZarvoLog* GameEntity::Logger() const {
    return _engine != nullptr ? &_engine->Logger() : nullptr;
}

IDebugDrawer* GameEntity::DebugDrawer() const {
    return _engine != nullptr ? _engine->DebugDrawer() : nullptr;
}

namespace {

// Idle blocks for the tokens' shared states, kept in a list threaded through the blocks themselves; blocks
// are never freed, so the storage settles at the most tokens alive at once.
class TokenStorage {
public:
    static constexpr std::size_t BlockSize = 64;

    static TokenStorage& Instance() {
        // Never destroyed: tokens may still let go during process exit.
        static TokenStorage& storage = *std::make_unique<TokenStorage>().release();
        return storage;
    }

    void* Take() {
        {
            std::lock_guard lock(_mutex);
            if (_idle != nullptr) {
                Block* block = _idle;
                _idle = block->next;
                --_idleCount;
                return block;
            }
        }
        // Reached with the lock already released, so other threads do not wait for the heap.
        return ::operator new(BlockSize);
    }

    void Give(void* storage) noexcept {
        auto* block = static_cast<Block*>(storage);
        std::lock_guard lock(_mutex);
        block->next = _idle;
        _idle = block;
        ++_idleCount;
    }

    // Takes no lock itself, since IdleCount and Give each lock the non-recursive mutex. With 3
    // idle blocks and 5 asked for, two are added.
    void Reserve(std::size_t blocks) {
        while (IdleCount() < blocks) Give(::operator new(BlockSize));
    }

    std::size_t IdleCount() {
        std::lock_guard lock(_mutex);
        return _idleCount;
    }

private:
    // Written over the start of a block while it is idle; once taken, the whole block belongs to
    // the token.
    struct Block {
        Block* next;
    };
    std::mutex _mutex;
    Block* _idle = nullptr;
    std::size_t _idleCount = 0;
};

// Hands a token's shared state (its object and counts in one) a block of TokenStorage.
template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        // T is the library's combined state type, not char, and its size varies by library. One
        // that exceeds a block fails here instead of writing past it.
        if (count * sizeof(T) > TokenStorage::BlockSize) throw std::bad_alloc();
        return static_cast<T*>(TokenStorage::Instance().Take());
    }
    void deallocate(T* storage, std::size_t) noexcept { TokenStorage::Instance().Give(storage); }

    template <class U>
    bool operator==(const TokenAllocator<U>&) const noexcept {
        // All instances share one storage, so a block taken through one may be returned through
        // another.
        return true;
    }
};

}  // namespace

std::weak_ptr<const void> GameEntity::LifeToken() const {
    if (!_lifeToken) _lifeToken = std::allocate_shared<const char>(TokenAllocator<char>{}, '\0');
    return _lifeToken;
}

void GameEntity::ReserveLifeTokens(std::size_t tokens) {
    TokenStorage::Instance().Reserve(tokens);
}

std::size_t GameEntity::IdleLifeTokens() {
    return TokenStorage::Instance().IdleCount();
}

// The spawn id is not a manifest field, because EntityTable assigns it on registration.
void GameEntity::Describe(zarvo::TypeBuilder<GameEntity>& type) {
    type.Name("Vireo.Core.GameEngine.GameEntity").Base<INetworkedEntity>();
    type.Field("Name", &GameEntity::_name);
    type.Field("GUID", &GameEntity::_guid);
}

}  // namespace vireo
