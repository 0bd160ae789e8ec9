// Players in the menus talk through a polled mailbox: team invites, the host's team record and the members' updates.
#pragma once

#include "backend/api_records.h"
#include "backend/reply.h"
#include "framework/core/base/singleton.h"
#include "platform/data/named_enum.h"

namespace tovake {

NAMED_ENUM(PlayerMessageType, Undefined, SendTeamInvite, HostUpdateLobby, MemberUpdate);

struct PlayerMessage {
  std::string SenderId;
  std::string Type;  // a PlayerMessageType in decimal
  std::string Content;

  bool Is(PlayerMessageType type) const { return Type == std::to_string(static_cast<int>(type)); }
  std::string ToReadableString() const;
  void Map(JsonMapper& json) { json("SenderId", SenderId)("Type", Type)("Content", Content); }
};

struct GetMessagesResult {
  std::vector<PlayerMessage> MessageList;
};

namespace BackendModule {

namespace BackendMessagesManager {

// Several receivers are joined with "|".
void AddMessage(const std::string& friendId, const std::string& messageType, const std::string& content,
                TextReply<ApiResponse> reply = {});
void GetMessages(TextReply<GetMessagesResult> reply);

}  // namespace BackendMessagesManager

// Fetches the mailbox while a panel asks for it. The service hands each message out once.
class BackendMessagesController : public Singleton<BackendMessagesController> {
 public:
  static void Describe(Type<BackendMessagesController>& type);

  void SetSearchingInvites(bool set);
  void SetSearchingLobbyUpdates(bool set);

  // A message to nobody is dropped, without a reply.
  void AddMessage(const std::string& friendId, PlayerMessageType type, const std::string& content,
                  TextReply<ApiResponse> reply = {});
  void SendTeamInvite(const std::string& friendId, TextReply<ApiResponse> reply = {});
  void ResolveMessage(const PlayerMessage& message) const;

  Event<const std::vector<PlayerMessage>&> MessagesReceivedEvent;  // never an empty batch
  float initialGetMessagesDelay = 0;
  float getMessagesInterval = 0;

 private:
  void OnUpdate() override;
  void RestartCountdown();
  void OnGetMessagesSuccess(const GetMessagesResult& result);

  bool searchInviteMessages = false;
  bool searchLobbyMessages = false;
  float currentUpdateCountdown = -1;  // polling is off at 0 or below
};

}  // namespace BackendModule
}  // namespace tovake
