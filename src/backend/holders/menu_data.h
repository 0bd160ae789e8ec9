// The records that the menus draw from. Each is a value: a copy shares nothing with the original.
#pragma once

#include <string>
#include <vector>

namespace tovake {

struct PlayerProfileData {
  std::string playerId;
  std::string playerName;
  int avatarIndex = 0;
  int rankScore = 0;
  int gamePlayedCount = 0;
  int victoryCount = 0;
  int maxTrophy = 0;
  int currentWinStreak = 0;
  int maxWinStreak = 0;
  int lastTrophyRoadClaimedRewardIndex = 0;
  int characterIndex = 0;
  int skinIndex = 0;
  std::string rawLogs;  // another player's battle log; the local player's is in the per-player data
  std::string unlockedCharacterIds;

  // Which parts were ever loaded. The zeros of a part that was not must never be written back.
  bool isAccountLoaded = false;
  bool isUserDataLoaded = false;
  bool isRankScoreLoaded = false;
};

struct PlayerCurrencyData {
  int currentCoinCount = 0;
  int currentGemCount = 0;
};

struct FriendEntryData {
  std::string playerName;
  std::string playerId;
  int rankScore = 0;
  int avatarIndex = 0;
};

struct FriendRequestEntryData {
  std::string friendName;
  std::string friendId;
  int avatarIndex = 0;
};

struct FriendsData {
  std::vector<FriendEntryData> friendEntries;
  std::vector<FriendRequestEntryData> friendRequestEntries;
};

struct LeaderboardEntryData {
  std::string playerName;
  int rankScore = 0;
  int avatarIndex = 0;
};

struct LeaderboardData {
  LeaderboardEntryData playerEntryData;
  std::vector<LeaderboardEntryData> entries;  // best first
  int localPlayerRankPosition = 0;            // from 1; 0 or less when it did not arrive
};

struct AnnoucementEntryData {
  std::string title;
  std::string content;
};

struct AnnoucementsData {
  std::vector<AnnoucementEntryData> entries;
};

struct MenuTeamData {
  struct MenuTeammateData {
    PlayerProfileData playerProfileData;
    bool isReady = false;
    bool isGameStarting = false;
    bool isTeamLeader = false;
  };

  std::vector<MenuTeammateData> teammateDatas;
};

}  // namespace tovake
