/*
 * Backend answers are converted into the records that the holders cache. At start, four of the
 * controllers register a routine as their holder's fetch through FillWith; the routine sends its
 * calls, waits for the answers, builds a record and passes it to CompleteAction. The profile
 * controller also offers the rename and avatar handlers and patches the cached profile when
 * account events arrive. The public profile controller has no holder: it answers requests from a
 * channel and keeps its own cache by player id.
 */
#include "backend/holders/holder_fillers.h"

#include "backend/account/account_manager.h"
#include "backend/account/currency.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "platform/data/describe.h"

namespace tovake {
namespace BackendModule {
namespace {

using namespace BackendUserDataManager;

// Reads the three counters that both the local profile and other players' profiles show. Values
// needed by only one of them are read in its own routine.
void ReadRecord(const wire::TextTable& data, PlayerProfileData& profile) {
  profile.gamePlayedCount = wire::FindNumber(data, dataKey_GamePlayedCount);
  profile.victoryCount = wire::FindNumber(data, dataKey_VictoryCount);
  profile.maxWinStreak = wire::FindNumber(data, dataKey_MaxWinStreak);
}

// The avatar is stored on the service as the text of its avatarUrl, so the index has to be parsed
// back out of it.
LeaderboardEntryData ConvertEntryData(const wire::LeaderboardEntry& entryResult) {
  return {entryResult.displayName, entryResult.value, ParseAvatarIndex(entryResult.avatarUrl)};
}

}  // namespace

void BackendPlayerProfileController::Describe(Type<BackendPlayerProfileController>& type) {
  type.Extends<Component>().FIELD(playerProfileDataSO);
}
REGISTER_TYPE(BackendPlayerProfileController);

void BackendPlayerProfileController::OnStart() {
  using Self = BackendPlayerProfileController;
  FillWith(playerProfileDataSO->holder, this, &Self::RetrivePlayerProfileRoutine);
  // The slots are registered with this component as owner, so they read as empty once it is gone
  // and the bound pointer is not called.
  playerProfileDataSO->PlayerNameSettingHandler.Register(this, std::bind_front(&Self::SetUserDisplayName, this));
  playerProfileDataSO->AvatarIndexSettingHandler.Register(
      this, [](int index) { BackendAccountManager::SetUserAvatarIndex(index); });

  SuccessLoadUserDataEvent->Subscribe(this, &Self::OnDataLoaded);
  SuccessUpdateUserDataEvent->Subscribe(this, &Self::OnDataUpdated);
  BackendAccountManager::SuccessGetAccountDataEvent->Subscribe(this, &Self::OnSuccessGetAccountData);
  BackendAccountManager::SuccessUpdateUsernameEvent->Subscribe(this, &Self::OnSuccessUpdateUsername);
  BackendAccountManager::SuccessUpdateAvatarEvent->Subscribe(this, &Self::OnSuccessUpdateAvatarIndex);
}

// Fetches the user data, the account and the player's own leaderboard entry, and merges the three
// into one profile. Each part is optional, and its loaded flag is set only if its call succeeded.
Routine BackendPlayerProfileController::RetrivePlayerProfileRoutine(
    std::function<void(PlayerProfileData)> CompleteAction) {
  const PendingCall<wire::PlayerData> userData;
  const PendingCall<wire::AccountInfo> account;
  const PendingCall<wire::Leaderboard> ownEntry;
  // All three calls are sent before the first wait. Awaiting each one right after sending it would
  // add up their delays; this way the whole fetch takes about as long as the slowest call.
  LoadUserData(userData.MakeReply());
  BackendAccountManager::LoadAccountData(account.MakeReply());
  BackendLeaderboardManager::GetSelfInLeaderboard(ownEntry.MakeReply());
  co_await userData.Answer();
  co_await account.Answer();
  co_await ownEntry.Answer();

  // The id and the name are patched in as they arrive, and may have been changed again since.
  PlayerProfileData profile = playerProfileDataSO->holder.currentData;
  if (const auto& result = account.GetResult()) {
    profile.avatarIndex = ParseAvatarIndex(result->avatarUrl);
    profile.isAccountLoaded = true;
  }
  if (const auto& result = userData.GetResult()) {
    ReadRecord(result->data, profile);
    profile.currentWinStreak = wire::FindNumber(result->data, dataKey_CurrentWinStreak);
    profile.lastTrophyRoadClaimedRewardIndex = wire::FindNumber(result->data, dataKey_LastTrophyRoadClaimedRewardIndex);
    profile.unlockedCharacterIds = wire::FindValue(result->data, dataKey_UnlockedCharacterIds).value_or("");
    profile.isUserDataLoaded = true;
  }
  if (const auto& result = ownEntry.GetResult()) {
    // A successful answer without entries means a score of 0 and still counts as loaded. A failed
    // call skips this block and leaves the previous score in place.
    profile.rankScore = result->entries.empty() ? 0 : result->entries.front().value;
    profile.isRankScoreLoaded = true;
  }
  // Reached even if all three calls failed, so the requester always gets a profile, at worst the
  // one already cached.
  CompleteAction(std::move(profile));
}

void BackendPlayerProfileController::SetUserDisplayName(const std::string& name) {
  BackendAccountManager::SetUserDisplayName(
      name, {this, std::bind_front(&BackendPlayerProfileController::OnSuccessUpdateUsername, this)});
}

void BackendPlayerProfileController::OnDataLoaded() {
  // An empty change is deliberate input: the current data goes through ManualUpdateData as it is,
  // without touching a field.
  Patch([](PlayerProfileData&) {});
}

// Keeps the cached values readable and only marks them as out of date. Nothing is fetched here.
void BackendPlayerProfileController::OnDataUpdated() { playerProfileDataSO->holder.isDataValid = false; }

void BackendPlayerProfileController::OnSuccessGetAccountData(const wire::AccountInfo& accountInfo) {
  Patch([&](PlayerProfileData& profile) {
    profile.playerId = accountInfo.playerId;
    profile.playerName = accountInfo.displayName;
  });
}

void BackendPlayerProfileController::OnSuccessUpdateUsername(const std::string& newName) {
  LogInfo("OnSuccessUpdateUsername {}", newName);
  Patch([&](PlayerProfileData& profile) { profile.playerName = newName; });
}

void BackendPlayerProfileController::OnSuccessUpdateAvatarIndex(int index) {
  LogInfo("OnSuccessUpdateAvatarIndex {}", index);
  Patch([&](PlayerProfileData& profile) { profile.avatarIndex = index; });
}

// Changes a copy of the cached profile and hands it back through ManualUpdateData, rather than
// writing to currentData directly. The fields that the change leaves alone keep their values.
void BackendPlayerProfileController::Patch(const std::function<void(PlayerProfileData&)>& change) {
  PlayerProfileData profile = playerProfileDataSO->holder.currentData;
  change(profile);
  playerProfileDataSO->holder.ManualUpdateData(std::move(profile));
}

void BackendCurrencyController::Describe(Type<BackendCurrencyController>& type) {
  type.Extends<Component>().FIELD(playerCurrencyDataSO);
}
REGISTER_TYPE(BackendCurrencyController);

void BackendCurrencyController::OnStart() {
  FillWith(playerCurrencyDataSO->holder, this, &BackendCurrencyController::RetriveCurrencyDataRoutine);
}

Routine BackendCurrencyController::RetriveCurrencyDataRoutine(std::function<void(PlayerCurrencyData)> CompleteAction) {
  using namespace BackendVirtualCurrencyManager;
  const PendingCall<wire::Inventory> inventory;
  LoadVirtualCurrency(inventory.MakeReply());
  co_await inventory.Answer();

  // Starts from the cached amounts, so a failed call hands back the last known balance and not
  // zeros.
  PlayerCurrencyData currency = playerCurrencyDataSO->holder.currentData;
  if (std::optional<wire::Inventory> result = inventory.GetResult()) {
    currency = {result->currencies[vc_Coins], result->currencies[vc_Gems]};
  }
  CompleteAction(currency);
}

void BackendLeaderboardController::Describe(Type<BackendLeaderboardController>& type) {
  type.Extends<Component>().FIELD(leaderboardDataSO);
}
REGISTER_TYPE(BackendLeaderboardController);

void BackendLeaderboardController::OnStart() {
  FillWith(leaderboardDataSO->holder, this, &BackendLeaderboardController::RetriveLeaderboardDataRoutine);
}

// Combines the top list with the player's own entry. Unlike the profile and currency fetches it
// starts from an empty record, so a failed call leaves its part at the defaults instead of the
// cached values.
Routine BackendLeaderboardController::RetriveLeaderboardDataRoutine(
    std::function<void(LeaderboardData)> CompleteAction) {
  const PendingCall<wire::Leaderboard> top;
  const PendingCall<wire::Leaderboard> ownEntry;
  BackendLeaderboardManager::GetLeaderboard(top.MakeReply());
  BackendLeaderboardManager::GetSelfInLeaderboard(ownEntry.MakeReply());
  co_await top.Answer();
  co_await ownEntry.Answer();

  LeaderboardData data;
  if (const auto& result = top.GetResult()) {
    for (const wire::LeaderboardEntry& entry : result->entries) {
      data.entries.push_back(ConvertEntryData(entry));
      data.localPlayerRankPosition = -1;
    }
  }
  // The player's own entry comes from a separate call, because the player may rank below the
  // entries of the top list. An empty answer is treated like a failed one.
  if (const auto& result = ownEntry.GetResult(); result && !result->entries.empty()) {
    data.playerEntryData = ConvertEntryData(result->entries.front());
    // Positions from the service count from 0 and the displayed rank counts from 1, so position 0
    // becomes rank 1 and position 41 becomes rank 42.
    data.localPlayerRankPosition = result->entries.front().position + 1;
  }
  CompleteAction(std::move(data));
}

void BackendPublicPlayerProfileController::Describe(Type<BackendPublicPlayerProfileController>& type) {
  type.Extends<Component>().FIELD(retrivePublicPlayerProfileActionChannel);
}
REGISTER_TYPE(BackendPublicPlayerProfileController);

void BackendPublicPlayerProfileController::OnStart() {
  retrivePublicPlayerProfileActionChannel->retriveHandler.Register(
      this, std::bind_front(&BackendPublicPlayerProfileController::RetrivePublicPlayerProfile, this));
}

void BackendPublicPlayerProfileController::RetrivePublicPlayerProfile(const std::string& backendId,
                                                                      Completion<PlayerProfileData> CompleteAction) {
  // A cached profile is answered at once, so the callback can run before the request returns to
  // its caller. An uncached one is answered later by the routine.
  if (cacheProfileDatas.contains(backendId)) return CompleteAction(true, "", cacheProfileDatas.at(backendId));
  StartRoutine(LoadProfile(backendId, std::move(CompleteAction)));
}

// The id is taken by value because the routine continues after the caller has returned. A
// reference could point to a string that no longer exists when the answer arrives.
Routine BackendPublicPlayerProfileController::LoadProfile(std::string backendId,
                                                          Completion<PlayerProfileData> CompleteAction) {
  const PendingCall<wire::PlayerData> userData;
  LoadFriendUserData(backendId, userData.MakeReply());
  co_await userData.Answer();

  const auto& result = userData.GetResult();
  LogInfo("{} | {} | {}", result.has_value(), result ? result->playerId : "", result ? result->data.size() : 0);
  // A failure is reported with an empty profile and is not cached, so a later request for the same
  // player tries the service again.
  if (!result) {
    CompleteAction(false, userData.GetFailure()->Report(), {});
    co_return;
  }
  for (const auto& [key, value] : result->data) LogInfo("{} - {}", key, value);
  // Only the user data is loaded for other players, so the name, the avatar and the rank score are
  // not filled in here, and only the user data flag is set.
  PlayerProfileData profile{.playerId = backendId, .isUserDataLoaded = true};
  ReadRecord(result->data, profile);
  profile.rawLogs = wire::FindValue(result->data, dataKey_BattleLogs).value_or("");
  // The completion must come before the next line, which moves the profile into the cache and
  // would leave nothing to report.
  CompleteAction(true, "", profile);
  cacheProfileDatas[backendId] = std::move(profile);
}

}  // namespace BackendModule

void BackendAnnouncementController::Describe(Type<BackendAnnouncementController>& type) {
  type.Extends<Component>().FIELD(annoucementsDataSO);
}
REGISTER_TYPE(BackendAnnouncementController);

void BackendAnnouncementController::OnStart() {
  FillWith(annoucementsDataSO->holder, this, &BackendAnnouncementController::RetriveAnnouncementDataRoutine);
}

Routine BackendAnnouncementController::RetriveAnnouncementDataRoutine(
    std::function<void(AnnoucementsData)> CompleteAction) {
  const BackendModule::PendingCall<wire::News> news;
  const auto reply = news.MakeReply();
  // Send takes the two callbacks separately, so the reply made by the pending call is split into
  // its parts. Either of them ends the wait below.
  BackendModule::Send(wire::GetNews{}, reply.onSuccessCallback, reply.onErrorCallback);
  co_await news.Answer();

  AnnoucementsData data;
  if (const auto& result = news.GetResult()) {
    for (const wire::NewsItem& item : result->items) data.entries.push_back({item.title, item.body});
  } else {
    // A failed call is logged here, and the routine still completes with an empty list, so the
    // requester is not left waiting.
    LogError("{}", news.GetFailure()->Report());
  }
  CompleteAction(std::move(data));
}

}  // namespace tovake
