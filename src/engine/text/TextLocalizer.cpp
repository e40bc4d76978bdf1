#include "engine/text/TextLocalizer.h"

#include <algorithm>
#include <utility>

namespace engine {

TextLocalizer::TextLocalizer(Resolver resolver) : _resolver(std::move(resolver)) {}

std::optional<std::string> TextLocalizer::Resolve(std::string_view key) const {
    if (!_resolver || key.empty()) {
        return std::nullopt;
    }
    return _resolver(key);
}

TextLocalizer::Subscription::Subscription(Subscription&& other) noexcept
    : _owner(std::exchange(other._owner, nullptr)), _id(std::exchange(other._id, 0)) {}

TextLocalizer::Subscription& TextLocalizer::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _owner = std::exchange(other._owner, nullptr);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

TextLocalizer::Subscription::~Subscription() {
    Reset();
}

void TextLocalizer::Subscription::Reset() {
    if (_owner != nullptr) {
        _owner->Unsubscribe(_id);
        _owner = nullptr;
    }
}

TextLocalizer::Subscription TextLocalizer::Subscribe(std::function<void()> reread) {
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, std::move(reread)});
    return Subscription(this, id);
}

void TextLocalizer::Unsubscribe(std::uint64_t id) {
    const auto found =
        std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
    if (found == _entries.end()) {
        return;
    }
    if (_notifying) {
        // Cleared rather than erased so the notification in progress keeps its place.
        found->reread = nullptr;
    } else {
        _entries.erase(found);
    }
}

void TextLocalizer::LanguageChanged() {
    // Ends the notification even when a reread throws: drops the subscriptions ended meanwhile.
    struct Notifying {
        TextLocalizer& self;
        explicit Notifying(TextLocalizer& s) : self(s) { self._notifying = true; }
        ~Notifying() {
            self._notifying = false;
            std::erase_if(self._entries, [](const Entry& e) { return !e.reread; });
        }
        Notifying(const Notifying&) = delete;
        Notifying& operator=(const Notifying&) = delete;
    };
    const Notifying notifying(*this);
    // By index and id, not iterator: a reread may subscribe (appending) or unsubscribe others.
    const std::uint64_t last = _nextId;
    for (std::size_t i = 0; i < _entries.size() && _entries[i].id < last; ++i) {
        if (_entries[i].reread) {
            // A copy: the reread may subscribe and so move the entries.
            const auto reread = _entries[i].reread;
            reread();
        }
    }
}

std::size_t TextLocalizer::SubscriberCount() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const Entry& e) { return static_cast<bool>(e.reread); }));
}

}  // namespace engine
