/*
 * Turns a link's text into a record in the shared DeepLinkContext and later carries that record
 * out as a chain of callbacks. The parser lowers the text, cuts off the host or scheme, splits the
 * rest into a kind and a value, and raises HasPendingDeeplink when a record is stored.
 * MenuDeepLinks lowers that flag, takes the records out and acts on at most one of squad, screen,
 * game, key or partner pop-up, in that order. Whichever ran, ProcessCodeLink comes next, handles a
 * friend or clan code and ends with the caller's done.
 */
#include "ui/overlays/DeepLinks.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/boot/MessageBox.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

namespace {

// Empty text fails, and the length is tested before the characters are scanned. A text of exactly
// maxLength passes.
bool AllOf(std::string_view text, std::size_t maxLength, bool (*allowed)(char)) {
    return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), allowed);
}
bool UpperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool KeyChar(char c) {
    return UpperOrDigit(c) || (c >= 'a' && c <= 'z') || c == '-';
}
bool NameChar(char c) {
    return KeyChar(c) || c == ' ' || c == '_' || c == '.';
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127. Upper does the same.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Empty parts are kept: "squad/ab12/" gives "squad", "ab12" and "". Even an empty text gives one
// empty part, so front() on the result is valid.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no separator left, find returns npos and min turns it into the end of the text;
        // start then becomes size + 1 and the loop stops.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Replaces the first occurrence only and does not scan the inserted value, so text looked up by
// the player is never expanded again.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

// Lower-case letters fail here, so callers raise the text to upper case first.
bool DeepLinkRules::IsCode(std::string_view code) {
    return AllOf(code, MaxCodeLength, UpperOrDigit);
}
bool DeepLinkRules::IsKey(std::string_view key) {
    return AllOf(key, MaxKeyLength, KeyChar);
}
bool DeepLinkRules::IsName(std::string_view name) {
    return AllOf(name, MaxNameLength, NameChar);
}

// Host and scheme are lowered once here because ProcessDeepLink compares them with a lowered link;
// a setting with capitals would otherwise never match.
DeepLinkParser::DeepLinkParser(std::shared_ptr<DeepLinkContext> context,
                               std::shared_ptr<zarvo::IZarvoLog> logger, std::string appLinkHost,
                               std::string scheme)
    : _context(std::move(context)),
      _logger(std::move(logger)),
      _host(Lower(appLinkHost)),
      _scheme(Lower(scheme)) {}

// The result is always false, so a caller can log and refuse in one return statement. An unmatched
// kind is passed as "unknown" instead of the link's own text.
bool DeepLinkParser::Refuse(std::string_view kind, std::string_view why) const {
    if (_logger) _logger->LogWarning("Deep link refused ({0}): {1}", {std::string(kind), std::string(why)});
    return false;
}

// Adds to the context without clearing it, so a link record that is already waiting stays.
void DeepLinkParser::PartnerLaunch() {
    _context->OpenPartnerPopup = true;
    _context->HasPendingDeeplink = true;
}

// During gameplay, or for a text that is too long or not of this application, the context stays
// untouched. A link that passes those tests but fails a later check has already cleared the older
// records.
bool DeepLinkParser::ProcessDeepLink(std::string_view action, bool inGameplay) {
    if (inGameplay || !_context) return false;
    if (action.size() > DeepLinkRules::MaxLinkLength) return Refuse("unknown", "too long");
    const std::string lowered = Lower(action);
    // A view into lowered, which must therefore outlive it; Split copies the pieces into strings
    // of their own.
    std::string_view path;
    // An empty host setting is skipped explicitly, because searching for an empty string matches
    // at position 0 and would take every text for a host link.
    if (const std::size_t host = _host.empty() ? std::string::npos : lowered.find(_host);
        host != std::string::npos) {
        path = std::string_view(lowered).substr(host + _host.size());
    } else if (const std::size_t scheme = lowered.find("://");
               scheme != std::string::npos && (_scheme.empty() || lowered.compare(0, scheme, _scheme) == 0)) {
        path = std::string_view(lowered).substr(scheme + 3);
    } else {
        return Refuse("unknown", "not a link of this application");
    }
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // A new link of this application replaces whatever an earlier one left, acted on or not.
    const bool partner = _context->OpenPartnerPopup;
    *_context = DeepLinkContext{};
    // A partner launch is not part of any link, so its flag survives the reset. The pending flag
    // follows it: if the new link is refused below, something is pending only when the partner
    // pop-up still waits.
    _context->OpenPartnerPopup = partner;
    _context->HasPendingDeeplink = partner;
    std::vector<std::string> parts;
    if (const std::size_t query = path.find('?'); query != std::string_view::npos) {
        // Only the first query pair counts, and the path before "?" is ignored: "?squad=ab12&x=1"
        // gives "squad" and "ab12". The inner vector lives until the end of this statement, so
        // passing its first element as a view is valid.
        parts = Split(Split(path.substr(query + 1), '&').front(), '=');
    } else {
        // Parts after the second are not read, so a trailing slash does no harm.
        parts = Split(path, '/');
    }
    const std::string kind = parts.empty() ? "" : parts[0];
    const std::string second = parts.size() > 1 ? parts[1] : "";

    // Stores the record and raises the pending flag itself, so the screen kinds return its result
    // directly. A second part is checked and kept only where withContext is set; elsewhere it is
    // ignored.
    auto screen = [&](LinkScreen id, LinkTransition transition, bool withContext) {
        ScreenDeepLink link{.ID = id, .TransitionType = transition, .Context = std::nullopt};
        if (withContext && !second.empty()) {
            if (!DeepLinkRules::IsName(second)) return Refuse(kind, "bad name");
            link.Context = second;
        }
        _context->Screen = std::move(link);
        _context->HasPendingDeeplink = true;
        return true;
    };
    // The whole link was lowered while IsCode takes capitals only, so the code is raised again:
    // "ab12" is stored as "AB12", and "ab-12" gives nullopt.
    auto code = [&](std::string_view text) -> std::optional<std::string> {
        std::string upper = Upper(text);
        if (!DeepLinkRules::IsCode(upper)) return std::nullopt;
        return upper;
    };

    if (kind == "clan") return screen(LinkScreen::ClanRoster, LinkTransition::PopToRoot, true);
    if (kind == "profile") return screen(LinkScreen::Profile, LinkTransition::PopToRoot, true);
    if (kind == "weaponselection") return screen(LinkScreen::Armory, LinkTransition::PopToRoot, false);
    if (kind == "leaderboard") return screen(LinkScreen::Leaderboard, LinkTransition::Push, false);
    if (kind == "store") return screen(LinkScreen::Store, LinkTransition::PopToRoot, false);
    if (kind == "squad") {
        const std::optional<std::string> invite = code(second);
        if (!invite) return Refuse(kind, second.empty() ? "missing code" : "bad code");
        _context->JoinParty = JoinPartyDeepLink{*invite};
    } else if (kind == "friendcode" || kind == "clancode") {
        const std::optional<std::string> accepted = code(second);
        if (!accepted) return Refuse(kind, second.empty() ? "missing code" : "bad code");
        _context->AcceptCode = AcceptCodeDeepLink{
            kind == "friendcode" ? AcceptCodeType::Friend : AcceptCodeType::Clan, *accepted};
    } else if (kind == "play") {
        // One leading "#" is dropped, so "play/#ab12" stores "AB12". A lone "#" leaves an empty
        // code and is refused as a bad code.
        const std::optional<std::string> session =
            code(!second.empty() && second.front() == '#' ? std::string_view(second).substr(1) : second);
        if (!session) return Refuse(kind, second.empty() ? "missing code" : "bad code");
        // The server ID stays empty, which makes MenuDeepLinks connect by session code.
        _context->Game = GameDeepLink{*session, ""};
    } else if (kind == "redeem") {
        if (!DeepLinkRules::IsKey(second)) return Refuse(kind, second.empty() ? "missing key" : "bad key");
        _context->RedeemKey = RedeemKeyDeepLink{second};
    } else {
        return Refuse("unknown", "unrecognised kind");
    }
    _context->HasPendingDeeplink = true;
    return true;
}

MenuDeepLinks::MenuDeepLinks(std::shared_ptr<DeepLinkContext> context,
                             std::shared_ptr<IDeepLinkServices> services,
                             std::shared_ptr<app::IMessageBox> messageBox,
                             std::shared_ptr<zarvo::IZarvoLog> logger)
    : _context(std::move(context)),
      _services(std::move(services)),
      _messageBox(std::move(messageBox)),
      _logger(std::move(logger)) {}

// Passes act for the confirmed answer and next for the declined one. Confirming does not run next,
// so each act has to continue the chain itself, or the caller's done would never run.
void MenuDeepLinks::Confirm(const std::string& title, const std::string& text, std::function<void()> act,
                            std::function<void()> next) {
    if (!_messageBox) {
        next();  // nobody to ask: nothing acts
        return;
    }
    _messageBox->Show(title, text, app::MessageBoxType::ConfirmCancel, std::nullopt, std::nullopt,
                      std::move(act), std::move(next), false);
}

void MenuDeepLinks::ProcessDeepLink(std::function<void()> done) {
    // Calling an empty std::function throws, so a do-nothing one stands in and later code can call
    // done unchecked.
    if (!done) done = [] {};
    if (!_context || !_context->HasPendingDeeplink) {
        if (_logger) _logger->LogError("Invalid state, trying to process empty deeplink", {});
        done();
        return;
    }
    // Taken out of the context as it is carried out, so a later link never repeats it.
    _context->HasPendingDeeplink = false;
    // All records but the accept code are taken out together, though only the first one present is
    // acted on; the rest are dropped. The parser stores one record per link.
    std::optional<JoinPartyDeepLink> squad = std::exchange(_context->JoinParty, std::nullopt);
    std::optional<ScreenDeepLink> screen = std::exchange(_context->Screen, std::nullopt);
    std::optional<GameDeepLink> game = std::exchange(_context->Game, std::nullopt);
    std::optional<RedeemKeyDeepLink> key = std::exchange(_context->RedeemKey, std::nullopt);
    const bool partner = std::exchange(_context->OpenPartnerPopup, false);
    // The code link waits for the first part's answer; it is taken when its turn comes.
    auto codeLink = [this, done] { ProcessCodeLink(done); };
    // The callbacks hold their own copy of this pointer, which keeps the services alive until a
    // late answer. They also reach this object through codeLink, so it has to exist until the
    // answer arrives.
    auto services = _services;
    // The records taken above are dropped here. ProcessCodeLink finds no services either and just
    // calls done.
    if (!services) {
        codeLink();
        return;
    }

    if (squad && !squad->InviteCode.empty()) {
        if (_logger) _logger->Log("Deep link: squad join", {});
        const std::string code = squad->InviteCode;
        Confirm(
            "Join squad", "Join the squad with the invite code " + code + "?",
            [services, code, codeLink] {
                // The chain goes on inside the answer, so a box for a code link does not open
                // while the join is still under way.
                services->JoinSquad(code, [services, codeLink](bool success, const std::string& message) {
                    services->Toast(success ? "Joined " + message + "'s squad" : message);
                    codeLink();
                });
            },
            codeLink);
        return;
    }
    if (screen) {
        if (_logger) _logger->Log("Deep link: screen", {});
        const LinkScreen id = screen->ID;
        const LinkTransition transition = screen->TransitionType;
        if ((id == LinkScreen::ClanRoster || id == LinkScreen::Profile) && screen->Context) {
            const std::string text = *screen->Context;
            const bool clan = id == LinkScreen::ClanRoster;
            // One handler serves both searches. The failure is tested first, so a missing id means
            // "not found" only when the search itself worked.
            auto found = [this, services, transition, id, text, clan, codeLink](
                             std::optional<std::int32_t> hit, std::optional<int> failed) {
                if (failed) {
                    services->ShowServerError(*failed);
                } else if (!hit) {
                    if (_messageBox)
                        _messageBox->Show(
                            "Error",
                            Replace(clan ? "Could not find clan '{0}'" : "Could not find user '{0}'", "{0}",
                                    text),
                            app::MessageBoxType::Confirm, std::nullopt, std::nullopt, {}, {}, false);
                } else {
                    services->OpenScreen(transition, id, hit);
                }
                codeLink();
            };
            if (clan) {
                services->SearchClan(text, found);
            } else {
                services->SearchProfile(text, found);
            }
            return;
        }
        // Clan and profile links without a name also come here and open their screen with no id.
        services->OpenScreen(transition, id, std::nullopt);
        codeLink();
        return;
    }
    if (game && (!game->ServerID.empty() || !game->SessionCode.empty())) {
        if (_logger) _logger->Log("Deep link: game", {});
        const GameDeepLink link = *game;
        // A server ID takes precedence over a session code, both in this text and in the connect
        // below.
        const std::string named = link.ServerID.empty() ? "the match with the code " + link.SessionCode
                                                        : "the match on the server " + link.ServerID;
        Confirm(
            "Join match", "Join " + named + "?",
            [services, link, codeLink] {
                if (!link.ServerID.empty()) {
                    services->ConnectToServer(link.ServerID);
                } else {
                    services->ConnectWithCode(link.SessionCode);
                }
                // The connect calls report no answer, so the chain goes on at once.
                codeLink();
            },
            codeLink);
        return;
    }
    if (key) {
        if (_logger) _logger->Log("Deep link: key redeem", {});
        const std::string redeem = key->Key;
        Confirm(
            "Redeem key", "Redeem the key this link carries?",
            [this, services, redeem, codeLink] {
                services->RedeemKey(
                    redeem, [this, services, codeLink](bool success, const std::string& message) {
                        // On failure the message serves as a translation key, unlike the squad and
                        // code answers, which toast it as it is.
                        if (success) {
                            services->ShowRedeemedItems();
                        } else if (_messageBox) {
                            _messageBox->Show(Loc::TranslateOrKey("boot.redeemfailed"),
                                              Loc::TranslateOrKey(message), app::MessageBoxType::Confirm,
                                              Loc::TranslateOrKey("qxid.ok"), std::nullopt, {}, {}, false);
                        }
                        codeLink();
                    });
            },
            codeLink);
        return;
    }
    // Reached only when no squad, screen, game or key was handled. A player who already owns the
    // weapon gets no pop-up.
    if (partner && !services->OwnsPartnerWeapon()) services->OpenPartnerPopup();
    codeLink();
}

// The record is taken before the services are checked, so it is gone even if nothing can be done
// with it. A null context counts as no link.
void MenuDeepLinks::ProcessCodeLink(std::function<void()> done) {
    std::optional<AcceptCodeDeepLink> link =
        _context ? std::exchange(_context->AcceptCode, std::nullopt) : std::nullopt;
    if (!link || !_services) {
        done();
        return;
    }
    const bool friendCode = link->Type == AcceptCodeType::Friend;
    // An enum variable can hold a value outside its named ones. Without this test, anything other
    // than Friend would be handled as a clan code below.
    if (link->Type != AcceptCodeType::Friend && link->Type != AcceptCodeType::Clan) {
        if (_logger)
            _logger->LogError("Unsupported AcceptCodeType: {0}",
                              {std::to_string(static_cast<int>(link->Type))});
        done();
        return;
    }
    if (_logger) _logger->Log(friendCode ? "Deep link: friend code" : "Deep link: clan code", {});
    auto services = _services;
    const std::string code = link->Code;
    // After a confirmation done runs here, once the backend has answered; after a refusal by the
    // player Confirm runs it directly.
    auto answered = [services, done, friendCode](bool success, const std::string& message) {
        services->Toast(success ? (friendCode ? "Friend code accepted" : "Clan code accepted") : message);
        done();
    };
    Confirm(
        friendCode ? "Friend code" : "Clan code",
        std::string(friendCode ? "Accept the friend code " : "Accept the clan code ") + code + "?",
        [services, code, friendCode, answered] {
            if (friendCode) {
                services->AcceptFriendCode(code, answered);
            } else {
                services->AcceptClanCode(code, answered);
            }
        },
        done);
}

}  // namespace skyrend::ui
