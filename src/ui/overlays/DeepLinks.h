#pragma once
// Deep links: the pending link of this run (DeepLinkContext, filled by DeepLinkParser from the text the
// platform hands over) and MenuDeepLinks, which carries it out in the menus.
//
// A link is outside input. The parser accepts only the known kinds and checks every code strictly (its
// characters and length) before it is stored; anything else is refused with a warning that names the kind
// of link, never its codes. A link that acts (a squad join, a game connect, a friend or clan code accept, a
// key redeem) acts only after the player confirms a message box that names the squad, the match or the
// friend or clan code (a key is a credential: its box asks without showing it); a declined link does
// nothing. Answers are checked and reported as toasts. Each record is cleared once carried out (or
// declined), and every record an earlier link left is cleared when a new link of this application is
// parsed, so a later link never repeats an old action.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class IMessageBox;
}

namespace skyrend::ui {

// The menu screens a link may open (the menus' screen ids).
enum class LinkScreen : std::int32_t {
    Home = 1,
    Armory = 2,
    Store = 3,
    Profile = 5,
    Leaderboard = 15,
    ClanRoster = 26
};
// How a linked screen is reached (the menus' transitions).
enum class LinkTransition : std::int32_t { Push = 0, Pop = 1, PopToRoot = 2 };
enum class AcceptCodeType : std::int32_t { Friend = 0, Clan = 1 };

struct ScreenDeepLink {
    LinkScreen ID = LinkScreen::Home;
    LinkTransition TransitionType = LinkTransition::Push;
    std::optional<std::string> Context;  // the profile's alias or the clan's name to look up
};
struct JoinPartyDeepLink {
    std::string InviteCode;
};
struct GameDeepLink {
    std::string SessionCode;
    std::string ServerID;
};
struct AcceptCodeDeepLink {
    AcceptCodeType Type = AcceptCodeType::Friend;
    std::string Code;
};
struct RedeemKeyDeepLink {
    std::string Key;
};

struct DeepLinkContext {
    bool HasPendingDeeplink = false;
    std::optional<ScreenDeepLink> Screen;
    std::optional<JoinPartyDeepLink> JoinParty;
    std::optional<GameDeepLink> Game;
    std::optional<AcceptCodeDeepLink> AcceptCode;
    std::optional<RedeemKeyDeepLink> RedeemKey;
    bool OpenPartnerPopup = false;
};

// What a checked code holds: 1 to the length of upper-case letters and digits; a key also lower-case letters
// and "-"; a name to look up letters, digits, " ", "_", "-" and ".".
struct DeepLinkRules {
    static constexpr std::size_t MaxLinkLength = 512;
    static constexpr std::size_t MaxCodeLength = 32;  // squad, session, friend and clan codes
    static constexpr std::size_t MaxKeyLength = 64;   // redeem keys
    static constexpr std::size_t MaxNameLength = 32;  // aliases and clan names to look up
    static bool IsCode(std::string_view code);
    static bool IsKey(std::string_view key);
    static bool IsName(std::string_view name);
};

class DeepLinkParser {
public:
    // The app-link host ("skyrend.example/...") and custom scheme ("skyrend://...") are deployment settings.
    DeepLinkParser(std::shared_ptr<DeepLinkContext> context, std::shared_ptr<zarvo::IZarvoLog> logger,
                   std::string appLinkHost, std::string scheme);

    // Fills the context from a link; true when a link was recognised and stored. Ignored during a match.
    bool ProcessDeepLink(std::string_view action, bool inGameplay = false);
    // A launch from the partner's launcher.
    void PartnerLaunch();

private:
    bool Refuse(std::string_view kind, std::string_view why) const;

    std::shared_ptr<DeepLinkContext> _context;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::string _host;
    std::string _scheme;
};

// What carrying out a link needs of the backend, the squad and game services and the menus.
class IDeepLinkServices {
public:
    virtual ~IDeepLinkServices() = default;
    // (found id) or none; `failed` carries the status code of a failed search.
    using SearchAnswer = std::function<void(std::optional<std::int32_t> id, std::optional<int> failedStatus)>;
    // (success, the backend's message: the host's alias on success, else the error text).
    using Answer = std::function<void(bool success, const std::string& message)>;

    virtual void SearchProfile(const std::string& alias, SearchAnswer answer) = 0;
    virtual void SearchClan(const std::string& name, SearchAnswer answer) = 0;
    virtual void OpenScreen(LinkTransition transition, LinkScreen screen, std::optional<std::int32_t> id) = 0;
    virtual void JoinSquad(const std::string& inviteCode, Answer answer) = 0;
    virtual void ConnectToServer(const std::string& serverID) = 0;
    virtual void ConnectWithCode(const std::string& sessionCode) = 0;
    virtual void RedeemKey(const std::string& key, Answer answer) = 0;
    virtual void AcceptFriendCode(const std::string& code, Answer answer) = 0;
    virtual void AcceptClanCode(const std::string& code, Answer answer) = 0;
    virtual bool OwnsPartnerWeapon() const = 0;
    virtual void OpenPartnerPopup() = 0;
    // After a key was redeemed: shows what it granted; a toast where nothing else can.
    virtual void ShowRedeemedItems() { Toast("Key redeemed"); }
    // A short result or refusal.
    virtual void Toast(const std::string& text) = 0;
    // A failed search's server error.
    virtual void ShowServerError(int status) = 0;
};

class MenuDeepLinks {
public:
    static constexpr std::int32_t PartnerWeaponID = 1730;

    MenuDeepLinks(std::shared_ptr<DeepLinkContext> context, std::shared_ptr<IDeepLinkServices> services,
                  std::shared_ptr<app::IMessageBox> messageBox, std::shared_ptr<zarvo::IZarvoLog> logger);

    // Carries out the pending link; `done` runs when it has been carried out, declined or refused (a squad
    // join after the squad's answer), so the home queue can go on.
    void ProcessDeepLink(std::function<void()> done = {});

private:
    void Confirm(const std::string& title, const std::string& text, std::function<void()> act,
                 std::function<void()> next);
    void ProcessCodeLink(std::function<void()> done);

    std::shared_ptr<DeepLinkContext> _context;
    std::shared_ptr<IDeepLinkServices> _services;
    std::shared_ptr<app::IMessageBox> _messageBox;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::ui
