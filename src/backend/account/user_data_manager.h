#pragma once

#include "backend/reply.h"
#include "platform/online/wire/progress.h"

namespace tovake {
struct BattleLogEntry;
}

// A player's lasting game data: public texts under fixed keys.
namespace tovake::BackendModule::BackendUserDataManager {

inline constexpr const char* dataKey_HasInitializedUserData = "HasInitializedUserData";
inline constexpr const char* dataKey_GamePlayedCount = "GamePlayedCount";
inline constexpr const char* dataKey_VictoryCount = "VictoryCount";
inline constexpr const char* dataKey_MaxWinStreak = "MaxWinStreak";
inline constexpr const char* dataKey_CurrentWinStreak = "CurrentWinStreak";
inline constexpr const char* dataKey_LastTrophyRoadClaimedRewardIndex = "LastTrophyRoadClaimedRewardIndex";
inline constexpr const char* dataKey_SelectedCharacterIndex = "SelectedCharacterIndex";
inline constexpr const char* dataKey_SelectedSkinIndex = "SelectedSkinIndex";
inline constexpr const char* dataKey_BattleLogs = "BattleLogs";
inline constexpr const char* dataKey_UnlockedCharacterIds = "UnlockedCharacterIds";
inline constexpr const char* dataKey_Readonly_ClaimedReward = "ClaimRewardRequest";

// The last load, plus what this client has written since.
inline AppLocal<wire::TextTable> UserData;
inline AppLocal<bool> IsUserDataLoaded;
inline AppLocal<Event<const wire::PlayerData&>> SuccessLoadUserDataEvent;
inline AppLocal<Event<>> SuccessUpdateUserDataEvent;

void LoadUserData(Reply<wire::PlayerData> reply = {});
void LoadFriendUserData(const std::string& backendId, Reply<wire::PlayerData> reply = {});
std::optional<std::string> GetUserDataValue(const std::string& key);

// A match's counters are sent until the service answers; see Delivery.
void UpdateUserData(const wire::DataChanges& dataValues, Reply<wire::Empty> reply = {},
                    Delivery delivery = Delivery::Once);
void UpdateUserData(const std::string& key, const std::string& value, Reply<wire::Empty> reply = {});
void DeleteUserData(Reply<wire::Empty> reply = {});

bool IsUserDataInitialized();
// Writes the first-run defaults that the last load did not return. An account with no data at all also gets a name.
void InitializeUserData(Reply<wire::Empty> reply = {});

void UpdateUserBattleLogList(const BattleLogEntry& battleLogEntry);
// The ids of the trophy-road rewards already claimed.
void LoadUserTrophyRoadRewardData(Reply<std::vector<std::string>> reply);
void UpdateTrophyUserData(TextReply<wire::Empty> reply = {});

}  // namespace tovake::BackendModule::BackendUserDataManager
