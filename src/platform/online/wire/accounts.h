// Signing in, the account itself, and what the operator publishes to everyone.
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

// Having a member called sessionTicket is what makes a request with this result a sign-in (see
// SignsIn): it is sent without an Authorization header, is allowed while signed out, and its
// answer replaces the client's ticket and entity.
struct SignInResult {
  std::string playerId;
  std::string sessionTicket;
  EntityKey entity;
  bool newlyCreated = false;

  void Map(JsonMapper& json) {
    // ServiceClient::AdoptSignIn reads "sessionTicket" and "entity" from the same answer by these
    // keys, so they must change together.
    json.Required("playerId", playerId).Required("sessionTicket", sessionTicket);
    json("entity", entity)("newlyCreated", newlyCreated);
  }
};

struct SignInWithCustomId {
  // Appended to the service's URL as the end of the path, so it must match the name that the
  // service answers to.
  static constexpr const char* kOperation = "SignInWithCustomId";
  using Result = SignInResult;

  std::string customId;
  bool createAccount = false;

  void Map(JsonMapper& json) { json.Required("customId", customId)("createAccount", createAccount); }
};

struct SignInWithEmail {
  static constexpr const char* kOperation = "SignInWithEmail";
  using Result = SignInResult;

  std::string email;
  std::string password;

  void Map(JsonMapper& json) { json.Required("email", email).Required("password", password); }
};

// Not a sign-in, as its result holds no ticket: it goes out under the current session and fails
// with NotSignedIn when there is none.
struct BindEmail {
  static constexpr const char* kOperation = "BindEmail";
  using Result = Empty;

  std::string username;
  std::string email;
  std::string password;

  void Map(JsonMapper& json) {
    json.Required("username", username).Required("email", email).Required("password", password);
  }
};

// What any player may know of another.
struct AccountInfo {
  std::string playerId;
  std::string displayName;
  std::string avatarUrl;
  EntityKey entity;
  int64_t lastSignIn = 0;  // milliseconds since 1970

  void Map(JsonMapper& json) {
    json.Required("playerId", playerId)("displayName", displayName)("avatarUrl", avatarUrl);
    json("entity", entity)("lastSignIn", lastSignIn);
  }
};

struct GetAccount {
  static constexpr const char* kOperation = "GetAccount";
  using Result = AccountInfo;

  // An optional rather than an empty string, so that asking for oneself is distinct from naming a
  // player.
  std::optional<std::string> playerId;  // none for the caller

  void Map(JsonMapper& json) { json("playerId", playerId); }
};

// Sets no kKeepsOrder, so a second change is sent without waiting for the answer to the first. The
// result is the account, whereas SetAvatarUrl gives back nothing to read.
struct SetDisplayName {
  static constexpr const char* kOperation = "SetDisplayName";
  using Result = AccountInfo;

  std::string displayName;

  void Map(JsonMapper& json) { json.Required("displayName", displayName); }
};

struct SetAvatarUrl {
  static constexpr const char* kOperation = "SetAvatarUrl";
  using Result = Empty;

  std::string avatarUrl;

  void Map(JsonMapper& json) { json.Required("avatarUrl", avatarUrl); }
};

struct FriendList {
  std::vector<AccountInfo> friends;

  void Map(JsonMapper& json) { json("friends", friends); }
};

// Has no fields of its own; its mapping comes from Empty, as with GetNews.
struct GetFriends : Empty {
  static constexpr const char* kOperation = "GetFriends";
  using Result = FriendList;
};

struct TitleData {
  TextTable data;

  void Map(JsonMapper& json) { json("data", data); }
};

struct GetTitleData {
  static constexpr const char* kOperation = "GetTitleData";
  using Result = TitleData;

  std::vector<std::string> keys;  // empty for all

  void Map(JsonMapper& json) { json("keys", keys); }
};

struct NewsItem {
  std::string title;
  std::string body;

  void Map(JsonMapper& json) { json("title", title)("body", body); }
};

struct News {
  std::vector<NewsItem> items;

  void Map(JsonMapper& json) { json("items", items); }
};

struct GetNews : Empty {
  static constexpr const char* kOperation = "GetNews";
  using Result = News;
};

}  // namespace tovake::wire
