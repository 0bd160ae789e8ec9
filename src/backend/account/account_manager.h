#pragma once

#include "backend/reply.h"
#include "platform/online/wire/accounts.h"

namespace tovake::BackendModule {

struct BackendLoginData {
  std::string CustomId;  // as secret as a password
};

struct LoginResult : wire::SignInResult {
  std::optional<BackendLoginData> customData;  // none for a sign-in by e-mail
};

// Who is signed in, and the operations on that account.
namespace BackendAccountManager {

inline AppLocal<bool> IsLoggedIn;
inline AppLocal<LoginResult> activeLoginResult;

// The ids are known from signing in, and the name once LoadAccountData has succeeded.
inline AppLocal<std::string> UserBackendId;
inline AppLocal<std::string> UserTitleId;
inline AppLocal<wire::EntityKey> UserEntityKey;
inline AppLocal<std::string> UserDisplayName;
inline AppLocal<int> UserAvatarIndex;
inline AppLocal<bool> IsAccountInfoLoaded;

inline AppLocal<wire::TextTable> TitleData;
inline AppLocal<bool> IsTitleDataLoaded;

inline AppLocal<Event<const wire::AccountInfo&>> SuccessGetAccountDataEvent;
inline AppLocal<Event<const std::string&>> SuccessUpdateUsernameEvent;
inline AppLocal<Event<int>> SuccessUpdateAvatarEvent;
// Another account than before has signed in, so whatever was cached for the last one must go.
inline AppLocal<Event<>> AccountChangedEvent;

void LoginWithCustomId(const std::string& customId, Reply<LoginResult> reply = {});
void LoginWithEmail(const std::string& email, const std::string& password, Reply<LoginResult> reply = {});
void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                         Reply<wire::Empty> reply = {});

void LoadAccountData(Reply<wire::AccountInfo> reply = {});
void LoadPublicAccountData(const std::string& backendId, Reply<wire::AccountInfo> reply = {});
// UserDisplayName changes at once, and changes back if the name is refused.
void SetUserDisplayName(const std::string& name, TextReply<std::string> reply = {});
void SetUserAvatarIndex(int index, TextReply<wire::Empty> reply = {});

void LoadTitleData(const std::vector<std::string>& keys, Reply<wire::TitleData> reply = {});
std::optional<std::string> GetTitleDataValue(const std::string& key);

}  // namespace BackendAccountManager

// An avatar's index is stored as the decimal text of the account's avatar URL. Anything else is the first avatar.
int ParseAvatarIndex(const std::string& avatarUrl);

}  // namespace tovake::BackendModule
