/*
 * Maps operation names to handlers through one constant table. Offer wraps a typed handler in a
 * uniform function that takes and returns JSON, and pairs it with the access it demands; the
 * access is recorded here, not enforced. Callers look up a single entry with FindOperation or walk
 * the table through AllOperations.
 */
#include "service/operations/operations.h"

#include <algorithm>

namespace tovake::service {
namespace {

// Needs no body: Offer names it inside decltype, where nothing is evaluated, to deduce the request
// type from the handler's second parameter.
template <class Result, class Record>
Record RecordOf(Result (*)(Call&, const Record&));

// The handler is a template argument, not a function argument, so the lambda below captures
// nothing and the table can be built at compile time.
template <auto handler>
constexpr Operation Offer(Access access) {
  using Record = decltype(RecordOf(handler));
  return {Record::kOperation, access, [](Call& call, const Json& request) {
            // The branch is chosen at compile time, because the result of a handler that returns
            // nothing could not be passed to ToJson; the client gets an empty object instead.
            if constexpr (std::is_same_v<typename Record::Result, wire::Empty>) {
              handler(call, FromJson<Record>(request));
              return Json::Object();
            } else {
              return ToJson<typename Record::Result>(handler(call, FromJson<Record>(request)));
            }
          }};
}

constexpr Operation kOperations[] = {
    Offer<SignInWithCustomId>(Access::Anyone),
    Offer<SignInWithEmail>(Access::Anyone),
    Offer<BindEmail>(Access::Player),
    Offer<GetAccount>(Access::Player),
    Offer<SetDisplayName>(Access::Player),
    Offer<SetAvatarUrl>(Access::Player),
    Offer<GetTitleData>(Access::Player),
    Offer<GetNews>(Access::Player),

    Offer<GetPlayerData>(Access::Player),
    Offer<GetReadOnlyData>(Access::Player),
    Offer<UpdatePlayerData>(Access::Player),
    Offer<UpdateStatistics>(Access::Player),
    Offer<GetStatistics>(Access::Player),
    Offer<GetLeaderboard>(Access::Player),
    Offer<GetOwnLeaderboardEntry>(Access::Player),
    Offer<GetInventory>(Access::Player),
    Offer<AddCurrency>(Access::Player),
    Offer<SubtractCurrency>(Access::Player),
    Offer<GetFriends>(Access::Player),
    Offer<RunFunction>(Access::Player),

    Offer<CreateLobby>(Access::Player),
    Offer<JoinLobby>(Access::Player),
    Offer<GetLobby>(Access::Player),
    Offer<LeaveLobby>(Access::Player),
    Offer<UpdateLobby>(Access::Player),
    Offer<InviteToLobby>(Access::Player),
    Offer<RemoveLobbyMember>(Access::Player),
    Offer<FindLobbies>(Access::Player),
    Offer<FindFriendLobbies>(Access::Player),

    Offer<CreateTicket>(Access::Player),
    Offer<JoinTicket>(Access::Player),
    Offer<GetTicket>(Access::Player),
    Offer<CancelAllTickets>(Access::Player),
    Offer<GetMatch>(Access::Player),

    Offer<RegisterServer>(Access::Anyone),
    Offer<ServerHeartbeat>(Access::Server),
    Offer<EnterSession>(Access::PlayerOrServer),
    Offer<RedeemJoinToken>(Access::PlayerOrServer),
    Offer<KeepSession>(Access::PlayerOrServer),
    Offer<ReleaseSession>(Access::PlayerOrServer),
    Offer<HostGetPlayerData>(Access::PlayerOrServer),
    Offer<HostUpdatePlayerData>(Access::PlayerOrServer),
    Offer<ReportMatchStart>(Access::Server),
    Offer<ReportMatchEnd>(Access::Server),
};

}  // namespace

std::span<const Operation> AllOperations() { return kOperations; }

// Names must match exactly, and an unknown one yields null, which the caller has to test. The
// pointer stays valid, as the table has static storage.
const Operation* FindOperation(std::string_view name) {
  const auto operation = std::ranges::find(kOperations, name, &Operation::name);
  return operation == std::end(kOperations) ? nullptr : operation;
}

}  // namespace tovake::service
