#pragma once
// The error keys the backend answers with ("api/" followed by a group and a reason). Each is a term of the
// catalogue, translated for players by ErrorResponseExtensions; "api/responseerror" is also the client's own
// key for a reply it could not read. The term catalogue must hold a term for every one of them.

#include <array>
#include <string_view>

namespace skyrend::data {

inline constexpr std::array<std::string_view, 146> APIErrorKeys{
    "api/auth.invalidDeviceId", "api/auth.invalidDeviceType", "api/auth.invalidPlatform",
    "api/auth.invalidKestroCode", "api/auth.invalidKestroId", "api/auth.noDeviceUsers", "api/auth.noKestroUsers",
    "api/auth.kestroIdLoggedOut", "api/auth.kestroIdNotAllowed", "api/banned", "api/challenge.alreadyCollected",
    "api/challenge.cantCollect", "api/challenge.invalid", "api/challenge.none", "api/challenge.notActive",
    "api/clan.alreadyInClan", "api/clan.alreadyInvited", "api/clan.alreadyRequested", "api/clan.clanFull",
    "api/clan.clanSearchNoClansFound", "api/clan.editNameSame", "api/clan.editTagMissingSymbol",
    "api/clan.editTagSame", "api/clan.errorAddingMember", "api/clan.errorPassingLeadership",
    "api/clan.errorRemovingMember", "api/clan.invalidClanId", "api/clan.invalidClanType", "api/clan.minimumValor",
    "api/clan.missingClanName", "api/clan.mottoBadWords", "api/clan.mustBeInvited",
    "api/clan.nameLettersAndNumsOnly", "api/clan.nameNoNumsOnly", "api/clan.nameNoStartNum", "api/clan.nameTooLong",
    "api/clan.nameTooShort", "api/clan.namebadWord", "api/clan.noRequest", "api/clan.noSelf", "api/clan.notActive",
    "api/clan.notFound", "api/clan.notHighEnoughLevel", "api/clan.notHighEnoughLevelJoin", "api/clan.notLeader",
    "api/clan.otherUserAlreadyInClan", "api/clan.tagBadWords", "api/clan.tagTooLong", "api/clan.tagTooShort",
    "api/clan.theyNotHighEnoughLevel", "api/clan.theyNotHighEnoughValor", "api/clan.userNotInClan", "api/emptyState",
    "api/forbidden", "api/friend.invalidFriendList", "api/friend.invalidServerId", "api/friend.maxFriends",
    "api/friend.noSelf", "api/friend.noSelfAdd", "api/friend.theyMaxFriends", "api/friend.uploadInvalidPlatform",
    "api/friend.uploadNoFriendList", "api/friend.uploadNoPlatform", "api/invalidInput", "api/invalidJWT",
    "api/invalidPlatform", "api/invalidUserId", "api/jwtMissingUser", "api/missingJWT", "api/missingParams",
    "api/noRedis", "api/noSocketIO", "api/party.alreadyAskToJoin", "api/party.alreadyInvite",
    "api/party.cancelAskToJoin", "api/party.cancelAskToJoinOffline", "api/party.cancelInvite",
    "api/party.cancelInviteOffline", "api/party.chat.invalidMessage", "api/party.chat.needsName",
    "api/party.dontInviteYourself", "api/party.emptyInviteCode", "api/party.ignoringUs", "api/party.invalidInvite",
    "api/party.invalidInviterOrInvitee", "api/party.inviteDoesntExist", "api/party.joinFull", "api/party.kick",
    "api/party.leave", "api/party.noAskToJoin", "api/party.noInviteCode", "api/party.noInvites",
    "api/party.noLongerValidInvite", "api/party.noLongerValidParty", "api/party.notAllowedToCancelInvite",
    "api/party.rejectAskToJoin", "api/party.someoneElseInvite", "api/party.theyHaveAskToJoin",
    "api/party.unableToKick", "api/party.unableToSetState", "api/purchase.notEnoughGold",
    "api/purchase.notEnoughParagon", "api/redeem.alreadyHasItem", "api/redeem.keyNoLongerValid",
    "api/redeem.unableToEquipItem", "api/responseerror", "api/store.alreadyPurchased",
    "api/store.cannotPurchaseNotEnough", "api/store.cannotPurchaseParagon", "api/store.cannotPurchaseWrong",
    "api/store.invalidBundleId", "api/store.invalidCurrency", "api/store.invalidItem", "api/store.invalidItemId",
    "api/unableToGenerateInviteCode", "api/user.badWords", "api/user.editAliasLettersAndNumsOnly",
    "api/user.editAliasNoNumsOnly", "api/user.editAliasNoStartNum", "api/user.editAliasNotEnough",
    "api/user.editAliasSame", "api/user.editAliasTooLong", "api/user.editAliasTooShort",
    "api/user.editLoadout.invalidWeapon", "api/user.editLoadout.missingWeapon",
    "api/user.editLoadout.wrongSlotPrimary", "api/user.editLoadout.wrongSlotSecondary",
    "api/user.editLoadoutDontHaveItem", "api/user.invalidAvatar", "api/user.invalidBadgeId",
    "api/user.invalidEmailProvided", "api/user.invalidLocale", "api/user.invalidPerk", "api/user.invalidToken",
    "api/user.missingAvatar", "api/user.missingBadgeId", "api/user.missingPerk", "api/user.nameAlreadyTaken",
    "api/user.noEmailProvided", "api/user.noMilestones", "api/user.unableToEquipItem", "api/user.userSearchNotFound",
    "api/userNotFound", "api/weapon.cantCreate", "api/weapon.failedValidate", "api/weapon.notFound"};

}  // namespace skyrend::data
