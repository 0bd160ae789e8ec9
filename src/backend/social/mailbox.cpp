/*
 * Sends messages to other players and polls for those sent to this one. The two search switches
 * start a countdown, which OnUpdate runs down; at its end it fetches the mailbox and starts the
 * next interval. A batch that is not empty goes to the listeners of MessagesReceivedEvent, who
 * pick out the types they want. Message content reaches the log through ForLog, which hides what
 * an invite carries.
 */
#include "backend/social/mailbox.h"

#include "backend/account/account_manager.h"
#include "backend/cloud_functions.h"
#include "backend/play/lobby_manager.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

// Text that is no number counts as Undefined. So "1" gives SendTeamInvite, and "abc" gives
// Undefined.
PlayerMessageType TypeOfMessage(const PlayerMessage& message) {
  return static_cast<PlayerMessageType>(ParseInt(message.Type).value_or(0));
}

// An invite's content is the lobby's connection string. New log lines that show message content
// should pass it through here as well.
std::string ForLog(PlayerMessageType type, const std::string& content) {
  return type == PlayerMessageType::SendTeamInvite ? BackendModule::kHiddenSecret : content;
}

}  // namespace

std::string PlayerMessage::ToReadableString() const {
  return "SenderId: " + SenderId + " | Type: " + Type + " | Content: " + ForLog(TypeOfMessage(*this), Content);
}

namespace BackendModule {

using BackendAccountManager::UserBackendId;

// The sender is taken from the signed-in account, not from the caller.
void BackendMessagesManager::AddMessage(const std::string& friendId, const std::string& messageType,
                                        const std::string& content, TextReply<ApiResponse> reply) {
  BackendCloudFunctions::AddMessages({{*UserBackendId}, friendId, messageType, content},
                                     BackendCloudFunctions::AsCommand(std::move(reply)));
}

void BackendMessagesManager::GetMessages(TextReply<GetMessagesResult> reply) {
  using Messages = std::vector<PlayerMessage>;
  // The service answers with a bare list, while callers expect a GetMessagesResult. The wrapper
  // runs under the caller's owner, and errors go straight to the caller's callback.
  const auto wrap = [reply](const Messages& messages) { reply.Succeed({messages}); };
  BackendCloudFunctions::GetMessages(
      *UserBackendId, BackendCloudFunctions::AsQuery<Messages>({reply.owner, wrap, reply.onErrorCallback}));
}

void BackendMessagesController::Describe(Type<BackendMessagesController>& type) {
  type.Extends<Component>().FIELD(initialGetMessagesDelay).FIELD(getMessagesInterval);
}
REGISTER_TYPE(BackendMessagesController);

void BackendMessagesController::AddMessage(const std::string& friendId, PlayerMessageType type,
                                           const std::string& content, TextReply<ApiResponse> reply) {
  // Logged before the test below, so a dropped message still leaves a trace.
  LogInfo("AddMessage - friendId: {} | type: {} | content: {}", friendId, EnumName(type), ForLog(type, content));
  if (IsBlank(friendId)) return;
  // The type travels as a decimal number, which PlayerMessage::Is compares as text. The order of
  // PlayerMessageType is therefore part of the message format, and new types belong at its end.
  BackendMessagesManager::AddMessage(friendId, std::to_string(static_cast<int>(type)), content, std::move(reply));
}

void BackendMessagesController::SendTeamInvite(const std::string& friendId, TextReply<ApiResponse> reply) {
  const BackendLobbyManager* lobby = BackendLobbyManager::instance();
  // The string is read at the time of sending, so an invite already sent does not follow a later
  // change of lobby.
  AddMessage(friendId, PlayerMessageType::SendTeamInvite, lobby ? lobby->_connectionString : "", std::move(reply));
}

void BackendMessagesController::ResolveMessage(const PlayerMessage& message) const {
  const PlayerMessageType type = TypeOfMessage(message);
  LogInfo("ResolveMessage: type: {} | content: {}", EnumName(type), message.ToReadableString());
}

void BackendMessagesController::SetSearchingInvites(bool set) {
  searchInviteMessages = set;
  RestartCountdown();
}

void BackendMessagesController::SetSearchingLobbyUpdates(bool set) {
  searchLobbyMessages = set;
  RestartCountdown();
}

// Any call to either setter starts the wait afresh, even one that changes nothing or turns off one
// search while the other goes on. Both delays must be above 0: an initial delay of 0 never starts
// polling, and an interval of 0 ends it after one fetch.
void BackendMessagesController::RestartCountdown() {
  currentUpdateCountdown = searchInviteMessages || searchLobbyMessages ? initialGetMessagesDelay : -1;
}

void BackendMessagesController::OnUpdate() {
  if (currentUpdateCountdown <= 0) return;
  currentUpdateCountdown -= App().clock.deltaTime;
  if (currentUpdateCountdown > 0) return;
  // Set before the request, so polling keeps its pace without waiting for the answer, and a failed
  // fetch is followed by another. Time overshot is not carried over: with 0.01 s left and a frame
  // of 0.02 s, the next wait is still the whole interval.
  currentUpdateCountdown = getMessagesInterval;
  BackendMessagesManager::GetMessages(
      {this, std::bind_front(&BackendMessagesController::OnGetMessagesSuccess, this),
       [](const std::string& error) { LogInfo("OnGetMessagesFailed. Error: {}", error); }});
}

// Does not test the search switches. An answer that arrives after both were turned off is still
// raised, since the service will not hand those messages out again.
void BackendMessagesController::OnGetMessagesSuccess(const GetMessagesResult& result) {
  LogInfo("OnGetMessagesSuccess. Result: {} messages", result.MessageList.size());
  if (result.MessageList.empty()) return;
  for (const PlayerMessage& message : result.MessageList) LogInfo("{}", message.ToReadableString());
  MessagesReceivedEvent.Raise(result.MessageList);
}

}  // namespace BackendModule
}  // namespace tovake
