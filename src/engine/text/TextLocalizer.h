#pragma once
// The seam between labels and the localisation layer above the engine: labels that show a term
// ask the localizer for its text and subscribe, so a language switch re-reads every live label.
// Texts come back in display order (right-to-left languages already reordered) and are drawn as
// given. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextLocalizer {
public:
    // The term's text in the current language; none for an unknown key.
    using Resolver = std::function<std::optional<std::string>(std::string_view key)>;

    explicit TextLocalizer(Resolver resolver);
    TextLocalizer(const TextLocalizer&) = delete;
    TextLocalizer& operator=(const TextLocalizer&) = delete;

    std::optional<std::string> Resolve(std::string_view key) const;

    // Ends the subscription when destroyed (a label keeps it as a member). Must not outlive the
    // localizer.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        void Reset();

    private:
        friend class TextLocalizer;
        Subscription(TextLocalizer* owner, std::uint64_t id) : _owner(owner), _id(id) {}
        TextLocalizer* _owner = nullptr;
        std::uint64_t _id = 0;
    };
    [[nodiscard]] Subscription Subscribe(std::function<void()> reread);

    // Called by the localisation layer after the current language changed: runs every reread in
    // subscription order. A reread may subscribe or end subscriptions, but not switch again.
    void LanguageChanged();
    std::size_t SubscriberCount() const;

private:
    struct Entry {
        std::uint64_t id;
        std::function<void()> reread;
    };
    void Unsubscribe(std::uint64_t id);

    Resolver _resolver;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    bool _notifying = false;
};

}  // namespace engine
