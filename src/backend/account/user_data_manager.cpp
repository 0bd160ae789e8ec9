/*
 * Loads, changes and first fills the player's stored game data, and keeps a local copy in
 * UserData. Reads through GetUserDataValue see only that copy, so a load must have succeeded
 * before their answers mean anything. Every write ends in the UpdateUserData that takes a set of
 * changes, which touches the copy only after the service has accepted them. Friends' data and
 * claimed rewards go straight to the caller and are not kept.
 */
#include "backend/account/user_data_manager.h"

#include "backend/account/account_manager.h"
#include "backend/cloud_functions.h"
#include "match/battle_log.h"

namespace tovake::BackendModule::BackendUserDataManager {
namespace {

using BackendErrorHandler::LogThenReply;

// One list serves loading, first-run defaults and deletion. A key added here is therefore also
// written as 0 for players who lack it, and removed by DeleteUserData.
const std::vector<std::string> keys{
    dataKey_HasInitializedUserData, dataKey_GamePlayedCount,   dataKey_VictoryCount,
    dataKey_MaxWinStreak,           dataKey_CurrentWinStreak,  dataKey_LastTrophyRoadClaimedRewardIndex,
    dataKey_SelectedCharacterIndex, dataKey_SelectedSkinIndex, dataKey_BattleLogs,
    dataKey_UnlockedCharacterIds,
};

// The part of the data that a friend's profile asks for; the flag, reward index and unlocked
// characters are left out.
const std::vector<std::string> friendProfileKeys{
    dataKey_GamePlayedCount,        dataKey_VictoryCount,      dataKey_MaxWinStreak, dataKey_CurrentWinStreak,
    dataKey_SelectedCharacterIndex, dataKey_SelectedSkinIndex, dataKey_BattleLogs,
};

// Missing text and text that cannot be parsed both give an empty list, so the caller sees no
// claimed rewards in either case. Only the log tells them apart.
std::vector<std::string> ReadClaimedRewards(const wire::PlayerData& result) {
  const std::optional<std::string> text = wire::FindValue(result.data, dataKey_Readonly_ClaimedReward);
  if (!text) {
    LogInfo("Claimed reward data not found.");
    return {};
  }
  const std::optional<RewardClaimedId> claimed = FromJsonText<RewardClaimedId>(*text);
  if (!claimed) LogInfo("Converted rewardClaimedId is null. {}", *text);
  return claimed.value_or(RewardClaimedId()).PendingList;
}

}  // namespace

// The answer replaces the local copy instead of merging into it, so a key the service does not
// return disappears. InitializeUserData relies on this to find what is missing.
void LoadUserData(Reply<wire::PlayerData> reply) {
  Send(
      wire::GetPlayerData{keys},
      [reply](const wire::PlayerData& result) {
        LogInfo("GetUserData completed.");
        *UserData = result.data;
        *IsUserDataLoaded = true;
        reply.Succeed(result);
        SuccessLoadUserDataEvent->Raise(result);
      },
      LogThenReply(reply, "GetUserData failed."));
}

void LoadFriendUserData(const std::string& backendId, Reply<wire::PlayerData> reply) {
  Send(
      wire::GetPlayerData{friendProfileKeys, backendId}, [reply](const auto& result) { reply.Succeed(result); },
      LogThenReply(reply));
}

std::optional<std::string> GetUserDataValue(const std::string& key) { return wire::FindValue(*UserData, key); }

void UpdateUserData(const wire::DataChanges& dataValues, Reply<wire::Empty> reply, Delivery delivery) {
  LogInfo("UpdateUserData");
  Send(
      wire::UpdatePlayerData{.data = dataValues, .isPublic = true},
      [reply, dataValues](const wire::Empty& result) {
        LogInfo("UpdateUserData completed.");
        for (const auto& [key, value] : dataValues) {
          // Erased first because emplace would keep an existing value. With VictoryCount at 4, a
          // change to 5 erases 4 and stores 5, while a change without a value stops after erasing,
          // which is how a removal reaches the copy.
          UserData->erase(key);
          if (value) UserData->emplace(key, *value);
        }
        reply.Succeed(result);
        SuccessUpdateUserDataEvent->Raise();
      },
      [reply](const ServiceError& error) {
        LogError("UpdateUserData failed.");
        LogError("{}", error.Report());
        BackendErrorHandler::ReplyThenLog(reply)(error);
      },
      delivery);
}

void UpdateUserData(const std::string& key, const std::string& value, Reply<wire::Empty> reply) {
  UpdateUserData(wire::DataChanges{{key, value}}, std::move(reply));
}

void DeleteUserData(Reply<wire::Empty> reply) {
  LogInfo("DeleteUserData");
  wire::DataChanges removals;
  // An entry without a value asks for removal. The claimed rewards lie under a key outside this
  // list, so they are not part of the request.
  for (const std::string& key : keys) removals[key] = std::nullopt;
  UpdateUserData(removals, std::move(reply));
}

// Judged from the local copy, so it is also false before the first successful load.
bool IsUserDataInitialized() {
  const std::string value = GetUserDataValue(dataKey_HasInitializedUserData).value_or("");
  LogInfo("IsUserDataInitialized {}", value);
  return value == "1";
}

void InitializeUserData(Reply<wire::Empty> reply) {
  LogInfo("InitializeUserData");
  // A player whose first write failed has played on since, and must lose neither progress nor name to this one.
  wire::DataChanges defaults;
  // Only gaps are filled. If the copy holds just a VictoryCount of 3, that stays out of the
  // request and every other key is sent as 0.
  for (const std::string& key : keys) {
    if (!UserData->contains(key)) defaults[key] = "0";
  }
  // Set after the loop, which may just have given this key a 0. IsUserDataInitialized accepts
  // nothing but 1.
  defaults[dataKey_HasInitializedUserData] = "1";
  const auto writeDefaults = [defaults, reply] { UpdateUserData(defaults, reply); };
  if (!UserData->empty()) return writeDefaults();

  const auto onNamed = [writeDefaults](const std::string&) {
    LogInfo("Initialized user name.");
    writeDefaults();
  };
  // The defaults are written once the name is settled, whether it was accepted or refused, so a
  // refused name does not hold up the player's data. The caller's reply hears only about the data.
  BackendAccountManager::SetUserDisplayName(
      fmt::format("Player{}", App().random.Range(100000, 999999)),
      {Owner::WholeRun(), onNamed, [writeDefaults](const std::string&) { writeDefaults(); }});
}

// Takes the list from the local copy, appends the entry and writes the whole list back as one
// text. Missing or unreadable text starts a new list.
void UpdateUserBattleLogList(const BattleLogEntry& battleLogEntry) {
  const std::optional<std::string> stored = GetUserDataValue(dataKey_BattleLogs);
  LogInfo("Stored battle log: {}", stored.value_or("none"));
  BattleLogList list = BattleLogList::FromStoredText(stored.value_or("")).value_or(BattleLogList());
  list.Append(battleLogEntry);
  UpdateUserData(dataKey_BattleLogs, list.ToStoredText());
}

// Read-only data has a request of its own, so LoadUserData does not bring these ids.
void LoadUserTrophyRoadRewardData(Reply<std::vector<std::string>> reply) {
  Send(
      wire::GetReadOnlyData{{dataKey_Readonly_ClaimedReward}},
      [reply](const wire::PlayerData& result) { reply.Succeed(ReadClaimedRewards(result)); },
      LogThenReply(reply, "LoadUserTrophyRoadRewardData failed."));
}

void UpdateTrophyUserData(TextReply<wire::Empty> reply) {
  // The function's response is dropped and an empty success passed on, so callers see the same
  // reply type as for other writes. Errors go to the caller's own callback, under the caller's
  // owner.
  BackendCloudFunctions::CallCloudFunction(
      "AddTrophy", *BackendAccountManager::UserBackendId,
      BackendCloudFunctions::AsCommand(
          {reply.owner, [reply](const ApiResponse&) { reply.Succeed({}); }, reply.onErrorCallback}));
}

}  // namespace tovake::BackendModule::BackendUserDataManager
