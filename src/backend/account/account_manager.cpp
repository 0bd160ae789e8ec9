/*
 * Sends the account requests and keeps the answers in values shared across the application. Both
 * ways of signing in pass through OnSignedIn, which records the ids and clears the cached data
 * when the player is a different one. Answers are stored before the caller's reply runs, so its
 * handler already reads the new state, and a success event comes after the reply. Display name and
 * avatar are the exceptions to waiting: their shared values change as soon as the request is made.
 */
#include "backend/account/account_manager.h"

#include "backend/account/currency.h"
#include "backend/account/user_data_manager.h"
#include "backend/play/lobby_manager.h"
#include "platform/text/strings.h"

namespace tovake::BackendModule {

int ParseAvatarIndex(const std::string& avatarUrl) { return ParseInt(avatarUrl).value_or(0); }

namespace BackendAccountManager {
namespace {

using BackendErrorHandler::LogThenReply;
using BackendErrorHandler::ReplyThenLog;

// The last name that the service confirmed. UserDisplayName may run ahead of it while a change is
// under way, and falls back to it on a refusal.
AppLocal<std::string> confirmedDisplayName;

// The ids are left alone, because OnSignedIn has already replaced them with the new player's.
// Title data stays as well.
void ForgetOtherAccount() {
  *UserDisplayName = *confirmedDisplayName = "";
  *UserAvatarIndex = 0;
  *IsAccountInfoLoaded = *BackendUserDataManager::IsUserDataLoaded = false;
  BackendUserDataManager::UserData->clear();
  BackendVirtualCurrencyManager::VirtualCurrency->clear();
  *BackendLobbyManager::lobbyRestoreData = {};
  // Raised last, so that a listener reading the shared values finds nothing of the previous
  // account.
  AccountChangedEvent->Raise();
}

// The ids are taken at once: friends, mail and rewards need them, and must not hang on the account's load succeeding.
void OnSignedIn(const wire::SignInResult& result) {
  const std::string previous = std::exchange(*UserBackendId, result.playerId);
  *UserEntityKey = result.entity;
  *UserTitleId = result.entity.id;
  // A first sign-in has no previous id, and a repeated one has the same id; both keep the cached
  // data. Only going from one player to another clears it.
  if (!previous.empty() && previous != result.playerId) ForgetOtherAccount();
}

}  // namespace

void LoginWithCustomId(const std::string& customId, Reply<LoginResult> reply) {
  Send(
      wire::SignInWithCustomId{.customId = customId, .createAccount = true},
      [reply, customId](const wire::SignInResult& result) {
        OnSignedIn(result);
        // The custom id travels with the result, so the receiver can tell this sign-in from one by
        // e-mail, which leaves customData empty.
        reply.Succeed({result, BackendLoginData{customId}});
      },
      [reply](const ServiceError& error) { reply.Fail(error); });
}

void LoginWithEmail(const std::string& email, const std::string& password, Reply<LoginResult> reply) {
  Send(
      wire::SignInWithEmail{email, password},
      [reply](const wire::SignInResult& result) {
        OnSignedIn(result);
        *activeLoginResult = {result};
        reply.Succeed(*activeLoginResult);
      },
      ReplyThenLog(reply));
}

void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                         Reply<wire::Empty> reply) {
  Send(
      wire::BindEmail{username, email, password}, [reply](const auto& result) { reply.Succeed(result); },
      ReplyThenLog(reply));
}

void LoadAccountData(Reply<wire::AccountInfo> reply) {
  Send(
      wire::GetAccount{},
      [reply](const wire::AccountInfo& account) {
        *UserDisplayName = *confirmedDisplayName = account.displayName;
        *IsAccountInfoLoaded = true;
        reply.Succeed(account);
        SuccessGetAccountDataEvent->Raise(account);
      },
      LogThenReply(reply));
}

void LoadPublicAccountData(const std::string& backendId, Reply<wire::AccountInfo> reply) {
  Send(wire::GetAccount{backendId}, [reply](const auto& account) { reply.Succeed(account); }, LogThenReply(reply));
}

void SetUserDisplayName(const std::string& name, TextReply<std::string> reply) {
  *UserDisplayName = name;
  Send(
      wire::SetDisplayName{name},
      [reply](const wire::AccountInfo& account) {
        *UserDisplayName = *confirmedDisplayName = account.displayName;
        reply.Succeed(account.displayName);
        SuccessUpdateUsernameEvent->Raise(account.displayName);
      },
      [reply, name](const ServiceError& error) {
        // Put back only while this request's name is still the one shown. If A is refused after
        // the player has already asked for B, B must stay until its own answer comes.
        if (*UserDisplayName == name) *UserDisplayName = *confirmedDisplayName;
        ReplyThenLog(reply)(error);
      });
}

void SetUserAvatarIndex(int index, TextReply<wire::Empty> reply) {
  *UserAvatarIndex = index;
  // Index 3 is sent as the text 3, the form that ParseAvatarIndex reads back.
  Send(
      wire::SetAvatarUrl{std::to_string(index)},
      [reply, index](const wire::Empty& result) {
        reply.Succeed(result);
        SuccessUpdateAvatarEvent->Raise(index);
      },
      ReplyThenLog(reply));
}

void LoadTitleData(const std::vector<std::string>& keys, Reply<wire::TitleData> reply) {
  Send(
      wire::GetTitleData{keys},
      [reply](const wire::TitleData& result) {
        // Merged key by key, so values from earlier loads with other keys remain. A requested key
        // that the answer lacks keeps its old value.
        for (const auto& [key, value] : result.data) (*TitleData)[key] = value;
        *IsTitleDataLoaded = true;
        reply.Succeed(result);
      },
      LogThenReply(reply));
}

std::optional<std::string> GetTitleDataValue(const std::string& key) { return wire::FindValue(*TitleData, key); }

}  // namespace BackendAccountManager
}  // namespace tovake::BackendModule
