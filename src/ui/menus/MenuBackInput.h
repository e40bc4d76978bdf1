#pragma once
// The back input's one ordered chain, for the whole run: the gamepad's B or Select and the settings' back
// key (Escape) go first to what covers the screen, in this order: the message box, a pop-up that may be
// left, the squad chat; only when none of them takes the press does the shown screen go back. Overlays
// register their handler at their place; blockers (a busy spinner, a running tutorial) hold the back
// input back altogether. Handlers are called in order, then in registration order; the first that returns
// true takes the press. A registration ends when its handle is destroyed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace skyrend::ui {

class MenuBackInput : public std::enable_shared_from_this<MenuBackInput> {
public:
    enum class Order : std::int32_t { MessageBox = 0, PopUp = 1, SquadChat = 2 };
    // True: took the press.
    using Handler = std::function<bool()>;
    // True: back input is ignored now.
    using Blocker = std::function<bool()>;

    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();
        void Reset();

    private:
        friend class MenuBackInput;
        Registration(std::weak_ptr<MenuBackInput> owner, std::uint64_t id)
            : _owner(std::move(owner)), _id(id) {}
        std::weak_ptr<MenuBackInput> _owner;
        std::uint64_t _id = 0;
    };

    // The chain must be owned by a shared_ptr.
    [[nodiscard]] Registration Add(Order order, Handler handler);
    [[nodiscard]] Registration AddBlocker(Blocker blocker);

    bool Blocked() const;
    // Offers the press to the handlers; true when one took it.
    bool Offer() const;

    // The frame in which the menus last used a back press (an overlay closed or a screen changed), so the
    // run's own Escape (quit) leaves that press alone.
    void MarkUsed(std::int64_t frame) { _usedFrame = frame; }
    bool UsedIn(std::int64_t frame) const { return _usedFrame == frame; }

private:
    struct Entry {
        std::uint64_t Id;
        Order Place;
        Handler Handle;
    };
    void Remove(std::uint64_t id);

    std::vector<Entry> _handlers;
    std::vector<std::pair<std::uint64_t, Blocker>> _blockers;
    std::uint64_t _nextId = 1;
    std::int64_t _usedFrame = -1;
};

}  // namespace skyrend::ui
