#pragma once
// The nodes of a node-based container (unordered or ordered map or set), kept when their entries are erased
// and handed to the next inserts: a container whose entries come and go allocates nothing once it has held
// its most entries. A kept node holds only its key (a map's value is reset when it is kept).

#include <cstddef>
#include <utility>
#include <vector>

namespace vireo {

template <class Container>
class NodeStash {
public:
    using Node = typename Container::node_type;
    using Key = typename Container::key_type;

    // Erases the entry at `position`, keeping its node.
    void Erase(Container& container, typename Container::const_iterator position) {
        Node node = container.extract(position);
        if constexpr (IsMap) node.mapped() = typename Container::mapped_type{};
        _nodes.push_back(std::move(node));
    }

    // Erases the entry of `key`, if any; whether there was one.
    bool EraseKey(Container& container, const Key& key) {
        const auto found = container.find(key);
        if (found == container.end()) return false;
        Erase(container, found);
        return true;
    }

    // Inserts `key` (with `mapped`, for a map) unless it is there, in a kept node when there is one.
    template <class... Mapped>
    auto Insert(Container& container, const Key& key, Mapped&&... mapped) {
        static_assert(sizeof...(Mapped) == (IsMap ? 1 : 0));
        if (const auto found = container.find(key); found != container.end()) return std::pair{found, false};
        if (_nodes.empty()) {
            if constexpr (IsMap)
                return container.try_emplace(key, std::forward<Mapped>(mapped)...);
            else
                return container.insert(key);
        }
        Node node = std::move(_nodes.back());
        _nodes.pop_back();
        if constexpr (IsMap) {
            node.key() = key;
            node.mapped() = (std::forward<Mapped>(mapped), ...);
        } else {
            node.value() = key;
        }
        return std::pair{container.insert(std::move(node)).position, true};
    }

    // Makes kept nodes until `container` and the stash hold `entries` between them, with room in the stash
    // for them all (and in an unordered container's buckets), so that neither allocates while the container
    // holds at most `entries`.
    void Reserve(Container& container, std::size_t entries) {
        if constexpr (requires { container.reserve(entries); }) container.reserve(entries);
        _nodes.reserve(entries);
        Container maker;
        while (container.size() + _nodes.size() < entries) {
            if constexpr (IsMap)
                maker.try_emplace(Key{});
            else
                maker.insert(Key{});
            _nodes.push_back(maker.extract(maker.begin()));
        }
    }

    std::size_t KeptCount() const noexcept { return _nodes.size(); }

private:
    static constexpr bool IsMap = requires { typename Container::mapped_type; };

    std::vector<Node> _nodes;
};

}  // namespace vireo
