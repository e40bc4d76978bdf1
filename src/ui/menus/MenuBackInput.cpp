/*
 * Keeps ordered back-press handlers and a separate list of blockers, each tied to a movable handle
 * that removes its entry when reset or destroyed. Offer does not consult the blockers, so a caller
 * has to ask Blocked first.
 */
#include "ui/menus/MenuBackInput.h"

#include <algorithm>
#include <utility>

namespace skyrend::ui {

// Zeroing the source's id leaves it an empty handle, so destroying it does not end the
// registration that moved here.
MenuBackInput::Registration::Registration(Registration&& other) noexcept
    : _owner(std::move(other._owner)), _id(std::exchange(other._id, 0)) {}

MenuBackInput::Registration& MenuBackInput::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Ends the registration held so far before taking over the other.
        Reset();
        _owner = std::move(other._owner);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

MenuBackInput::Registration::~Registration() {
    Reset();
}

void MenuBackInput::Registration::Reset() {
    if (_id == 0) return;
    // The handle may outlive the chain, in which case there is nothing to remove.
    if (const auto owner = _owner.lock()) owner->Remove(_id);
    _owner.reset();
    _id = 0;
}

MenuBackInput::Registration MenuBackInput::Add(Order order, Handler handler) {
    const std::uint64_t id = _nextId++;
    // After every entry of the same or an earlier place: the list stays in order.
    const auto at = std::find_if(_handlers.begin(), _handlers.end(),
                                 [order](const Entry& entry) { return entry.Place > order; });
    // With places 0, 1 and 2 present, a new 1 goes in just before the 2.
    _handlers.insert(at, Entry{id, order, std::move(handler)});
    return Registration(weak_from_this(), id);
}

MenuBackInput::Registration MenuBackInput::AddBlocker(Blocker blocker) {
    const std::uint64_t id = _nextId++;
    _blockers.emplace_back(id, std::move(blocker));
    return Registration(weak_from_this(), id);
}

bool MenuBackInput::Blocked() const {
    return std::any_of(_blockers.begin(), _blockers.end(),
                       [](const auto& blocker) { return blocker.second && blocker.second(); });
}

bool MenuBackInput::Offer() const {
    // A handler may end registrations (a pop-up that closes): offer to the chain as it was.
    const std::vector<Entry> handlers = _handlers;
    // Stops at the first handler that returns true; empty handlers are passed over.
    return std::any_of(handlers.begin(), handlers.end(),
                       [](const Entry& entry) { return entry.Handle && entry.Handle(); });
}

// Handlers and blockers draw ids from one counter, so an id matches in at most one list.
void MenuBackInput::Remove(std::uint64_t id) {
    std::erase_if(_handlers, [id](const Entry& entry) { return entry.Id == id; });
    std::erase_if(_blockers, [id](const auto& blocker) { return blocker.first == id; });
}

}  // namespace skyrend::ui
