/*
 * Turns typed signal firings into text that can be compared. Watching a signal creates a hook
 * whose argument types are deduced from the signal's listener type; when the signal fires, the
 * hook formats its arguments with Text and appends one line to Lines. Hooks of one journal share
 * that list, so it shows the order of firing across different signals. The journal owns the hooks
 * while the signals are given raw pointers to them, so it must be neither moved nor destroyed
 * while a watched signal can still fire.
 */
#pragma once
// Records the firing of watched signals as text lines "Name arg arg ...", so that a test can compare what a
// handler fired, in order, with one expected list.

#include <iomanip>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "game/entities/PlayerEntity.h"
#include "online/client/ClientServiceSignals.h"

namespace skyrend::online::test {

class SignalJournal {
public:
    std::vector<std::string> Lines;

    template <class S>
    void Watch(const std::shared_ptr<S>& signal, std::string name) {
        // The null pointer is never dereferenced. Its type alone lets Attach deduce the argument
        // list of the listener.
        Attach(*signal, std::move(name), static_cast<typename S::ListenerType*>(nullptr));
    }

    // Every signal of the service's list that the service fires (not the ones it only hears).
    void WatchAll(const ClientServiceSignals& signals) {
        // Names must equal the member names in SKYREND_CLIENT_SERVICE_SIGNALS, because the macro
        // below compares them as text. A signal left out of this set is watched, and a test that
        // fires it as input then finds its own line in the journal.
        static const std::set<std::string> heard{"JoinedRoom",           "LeftRoom",
                                                 "EntitySpawned",        "EntityFacadeRemoved",
                                                 "PostEntitySpawned",    "PostFacadeSpawned",
                                                 "RequestJoin",          "RequestSpectate",
                                                 "RequestTeamChange",    "RequestLoadout",
                                                 "SendChatMessage",      "SendChatWindowToggled",
                                                 "Disconnected",         "ApplicationReload",
                                                 "MapChanged",           "SendMapVoteCandidateRequest",
                                                 "SendMapVote",          "CozyBarPressed",
                                                 "GameStateChanged",     "InGameAnimatedEmojiButtonPressed",
                                                 "ManualPauseRequested", "ManualResumeRequested"};
#define SKYREND_JOURNAL_WATCH(Type, Name) \
    if (!heard.contains(#Name)) Watch(signals.Name, #Name);
        SKYREND_CLIENT_SERVICE_SIGNALS(SKYREND_JOURNAL_WATCH)
#undef SKYREND_JOURNAL_WATCH
    }

    template <class T>
    static std::string Text(const T& value) {
        // The branches are chosen at compile time and in order: PlayerEntity* must come before the
        // general pointer case and bool before the arithmetic one, or the broader branch would
        // take them. A type without a branch prints as a question mark instead of failing to
        // compile.
        std::ostringstream out;
        if constexpr (std::is_same_v<T, PlayerEntity*>) {
            if (value == nullptr)
                out << "none";
            else
                out << "p" << value->PlayerID;
        } else if constexpr (std::is_pointer_v<T>) {
            // An address would change from run to run, so only null or not null is recorded.
            out << (value == nullptr ? "none" : "ptr");
        } else if constexpr (std::is_enum_v<T>) {
            out << static_cast<long long>(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            out << (value ? "true" : "false");
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Unary plus promotes byte-sized integers to int: a uint8_t of 65 prints as 65, not as
            // the letter A.
            out << +value;
        } else if constexpr (std::is_same_v<T, std::string>) {
            // The quotes keep an empty string visible in the line.
            out << '"' << value << '"';
        } else if constexpr (std::is_same_v<T, Vector2D>) {
            // Positions travel quantised: two decimals say what was meant.
            out << std::fixed << std::setprecision(2) << "(" << value.X << "," << value.Y << ")";
        } else if constexpr (std::is_same_v<T, KillInfo>) {
            // A missing weapon prints as 0, the same as a weapon whose ID is 0.
            out << "weapon=" << (value.Weapon ? value.Weapon->ID : 0)
                << " projectile=" << (value.ProjectileID ? std::to_string(*value.ProjectileID) : "none")
                << " offset=" << Text(value.Offset) << " streak=" << value.InstigatorsKillStreak;
        } else if constexpr (std::is_same_v<T, DamageInfo>) {
            out << "hit=" << Text(value.HitEntity) << " damage=" << value.Damage
                << " weapon=" << (value.Weapon ? value.Weapon->ID : 0) << " offset=" << Text(value.HitOffset);
        } else if constexpr (std::is_same_v<T, PickupDespawnInfo>) {
            out << Text(value.Player) << " item=" << int(value.SpawnItemType)
                << " local=" << Text(value.IsLocalPlayer) << " at=" << Text(value.Position)
                << " duration=" << value.Duration;
        } else if constexpr (std::is_same_v<T, EmojiMessageReceivedInfo>) {
            out << Text(value.Player) << " id=" << value.PlayerID << " emoji=" << value.EmojiID << " "
                << Text(value.Alias) << " user=" << value.UserID;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            for (const auto& s : value) out << Text(s) << ";";
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            for (auto v : value) out << v << ";";
        } else if constexpr (std::is_same_v<T, std::vector<MapVoteCandidate>>) {
            for (const auto& c : value)
                out << "map" << c.MapID << "/mode" << c.ModeID << "/mut" << c.MutatorID << ";";
        } else if constexpr (std::is_same_v<T, OptInVoteMap>) {
            // Gives the number of entries only; a changed vote does not alter the text.
            out << value.size();
        } else {
            out << "?";
        }
        return out.str();
    }

private:
    // Common base that lets hooks with different argument lists share one vector and be deleted
    // through it.
    struct HookBase {
        virtual ~HookBase() = default;
    };
    template <class... A>
    struct Hook final : HookBase {
        SignalJournal* journal;
        std::string name;
        void On(const A&... args) {
            // The fold below appends the arguments from left to right, each after a space. With no
            // arguments it does nothing and the line is just the name.
            std::string line = name;
            ((line += " " + Text(args)), ...);
            journal->Lines.push_back(std::move(line));
        }
    };
    template <class S, class... A>
    void Attach(S& signal, std::string name, zarvo::Listener<A...>*) {
        // Allocated on the heap so that its address stays the same when _hooks grows; the listener
        // keeps that address.
        auto hook = std::make_unique<Hook<A...>>();
        hook->journal = this;
        hook->name = std::move(name);
        signal.Register(zarvo::Listener<A...>(hook.get(), &Hook<A...>::On));
        _hooks.push_back(std::move(hook));
    }
    std::vector<std::unique_ptr<HookBase>> _hooks;
};

}  // namespace skyrend::online::test
