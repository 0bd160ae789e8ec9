/*
 * Sends cheats to the service for the signed-in player and polls the service to show what it now
 * holds. Most BackendDebugManager cheats pass a reply built by ShowingRefusal, which puts a
 * refusal on a label, while the others only log through Say. StoredAccountDisplay works on its
 * own: it logs in, then Watch asks for four kinds of data in rounds and rewrites its label. A
 * cheat's effect therefore shows up with the next round, not through any call between the two
 * classes.
 */
#include "devtools/backend_cheats.h"

#include <algorithm>

#include "backend/account/account_manager.h"
#include "backend/account/currency.h"
#include "backend/account/login_manager.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake::BackendModule {
namespace {

using namespace BackendUserDataManager;
using namespace BackendVirtualCurrencyManager;
using BackendStatisticsManager::StatKey_RankScore;

// MixDummyLeaderboardEntries stops padding at this length, and a longer list keeps all its rows.
constexpr size_t kLeaderboardRows = 10;
// Seconds between the end of one round of Watch and the start of the next.
constexpr float kWatchInterval = 1;

// SetFixUserData writes these pairs, and SetRandomUserData uses only the keys. The figures agree
// with each other: a current streak of 2 is within the best of 10, and 214 victories are within
// 331 games.
constexpr std::pair<const char*, const char*> kFixedCounters[] = {
    {dataKey_MaxWinStreak, "10"},
    {dataKey_CurrentWinStreak, "2"},
    {dataKey_GamePlayedCount, "331"},
    {dataKey_VictoryCount, "214"},
};

// The returned callback takes any argument and ignores it, so it fits every success type and
// ServiceError alike. It keeps only the pointer, so the line must outlive the reply, as a string
// literal does.
auto Say(const char* line) {
  return [line](const auto&) { LogInfo("{}", line); };
}

// Asks without the managers, which would fill the log.
template <class Request>
PendingCall<typename Request::Result> Ask(const Request& request) {
  // The callbacks made from this call go to Send, while the caller keeps the call itself to await
  // Answer and then read GetResult.
  const PendingCall<typename Request::Result> call;
  const auto reply = call.MakeReply();
  Send(request, reply.onSuccessCallback, reply.onErrorCallback);
  return call;
}

}  // namespace

void BackendDataSaver::Describe(Type<BackendDataSaver>& type) {
  type.Extends<Component>().METHOD(RuntimeDebug_DeleteUserData).METHOD(RuntimeDebug_UpdateRandomUserData);
}
REGISTER_TYPE(BackendDataSaver);

// The unqualified name reaches the user data manager's function because this class has no member
// called DeleteUserData.
void BackendDataSaver::RuntimeDebug_DeleteUserData() { DeleteUserData(); }

// The changes are default-constructed, so no value is drawn here. Success is logged.
void BackendDataSaver::RuntimeDebug_UpdateRandomUserData() {
  UpdateUserData(wire::DataChanges(), {this, Say("Update succuss.")});
}

void BackendDebugManager::Describe(Type<BackendDebugManager>& type) {
  type.Extends<Component>().FIELD(refusalLabel).METHOD(AddVirtualCurrency_Coins).METHOD(AddVirtualCurrency_Gems);
  type.METHOD(SubsVirtualCurrency_Coins).METHOD(SubsVirtualCurrency_Gems).METHOD(SetRandomUserData);
  type.METHOD(SetFixUserData).METHOD(DeleteUserData).METHOD(SetUnlockedCharacterIds).METHOD(SetRandomHighestStage);
  type.METHOD(SetRandomMostWins).METHOD(SetRandomLeaderboardScore).METHOD(SetLeaderboardScore);
  type.METHOD(SetUserDisplayName).METHOD(ClaimReward).METHOD(Log);
}
REGISTER_TYPE(BackendDebugManager);

// Clears the label while the reply is being built, which is before the request goes out, so an old
// refusal is not taken for the answer to the new cheat. The success callback may be left empty.
template <class Result>
Reply<Result> BackendDebugManager::ShowingRefusal(std::function<void(const Result&)> onSuccess) {
  if (refusalLabel) refusalLabel->text = "";
  return {this, std::move(onSuccess), [this](const ServiceError& error) {
            // The label is tested again because this runs when the error arrives, not when the
            // reply was built.
            if (refusalLabel) refusalLabel->text = "Refused: " + error.message;
          }};
}

void BackendDebugManager::AddVirtualCurrency_Coins(int amount) {
  AddVirtualCurrency(VirtualCurrencyType::Coins, amount, ShowingRefusal<wire::CurrencyBalance>());
}

void BackendDebugManager::AddVirtualCurrency_Gems(int amount) {
  AddVirtualCurrency(VirtualCurrencyType::Gems, amount, ShowingRefusal<wire::CurrencyBalance>());
}

// The amount is passed on as given, without a look at the balance here. If the service objects,
// the error reaches the label.
void BackendDebugManager::SubsVirtualCurrency_Coins(int amount) {
  SubtractVirtualCurrency(VirtualCurrencyType::Coins, amount, ShowingRefusal<wire::CurrencyBalance>());
}

void BackendDebugManager::SubsVirtualCurrency_Gems(int amount) {
  SubtractVirtualCurrency(VirtualCurrencyType::Gems, amount, ShowingRefusal<wire::CurrencyBalance>());
}

// Sends one request per counter, each with its own draw, so the figures need not agree: victories
// may exceed games played. If several are refused, the last refusal to arrive stays on the label.
void BackendDebugManager::SetRandomUserData() {
  for (const auto& counter : kFixedCounters) {
    UpdateUserData(counter.first, std::to_string(App().random.Range(100, 9999)), ShowingRefusal<wire::Empty>());
  }
}

void BackendDebugManager::SetFixUserData() {
  for (const auto& [key, value] : kFixedCounters) UpdateUserData(key, value, ShowingRefusal<wire::Empty>());
}

// The namespace must be spelled out, since the plain name would find this method itself.
void BackendDebugManager::DeleteUserData() { BackendUserDataManager::DeleteUserData(ShowingRefusal<wire::Empty>()); }

void BackendDebugManager::SetUnlockedCharacterIds(const std::string& unlocks) {
  UpdateUserData(dataKey_UnlockedCharacterIds, unlocks, ShowingRefusal<wire::Empty>());
}

void BackendDebugManager::SetRandomLeaderboardScore() {
  BackendStatisticsManager::UpdateStatistic(StatKey_RankScore, App().random.Range(3000, 15000),
                                            ShowingRefusal<wire::Empty>());
}

// Success is logged and a refusal goes to the label, so both outcomes can be seen.
void BackendDebugManager::SetLeaderboardScore(int value) {
  BackendStatisticsManager::UpdateStatistic(StatKey_RankScore, value,
                                            ShowingRefusal<wire::Empty>(Say("Success set rank score.")));
}

void BackendDebugManager::SetUserDisplayName(const std::string& name) {
  BackendAccountManager::SetUserDisplayName(name, {this, Say("Updated user name.")});
}

// Logs either outcome but not the error's message, because Say drops its argument. The refusal
// label is neither cleared nor written.
void BackendDebugManager::ClaimReward(const std::string& rewardId) {
  BackendRewardManager::ClaimReward(rewardId, {this, Say("Claimed success"), Say("Claimed failed.")});
}

// Takes the list by value, so a caller's copy stays as it was. Three real entries gain seven
// dummies; twelve stay twelve.
std::vector<wire::LeaderboardEntry> BackendDebugManager::MixDummyLeaderboardEntries(
    std::vector<wire::LeaderboardEntry> entries) {
  while (entries.size() < kLeaderboardRows) {
    entries.push_back({.displayName = fmt::format("Dummy{}", App().random.Range(1000, 10000)),
                       .value = App().random.Range(100, 10000)});
  }
  // Highest value first. The sort is not stable, so entries with equal values may come out in
  // either order, and they still get different positions.
  std::ranges::sort(entries, std::greater(), &wire::LeaderboardEntry::value);
  // Numbering must follow the sort, and it overwrites positions the entries came with. Values 500
  // and 9000 end up as 9000 at 1 and 500 at 2.
  for (int position = 1; wire::LeaderboardEntry & entry : entries) entry.position = position++;
  return entries;
}

void StoredAccountDisplay::Describe(Type<StoredAccountDisplay>& type) { type.Extends<Component>().FIELD(label); }
REGISTER_TYPE(StoredAccountDisplay);

// Needs a BackendLoginManager on the same object. Both events are subscribed to before
// LoginWithId, so an outcome raised during that call is not missed.
void StoredAccountDisplay::OnStart() {
  BackendLoginManager& login = *Ref(GetComponent<BackendLoginManager>());
  login.LoginErrorEvent.Subscribe(this, [this](const ServiceError& error) { label->text = error.Report(); });
  login.LoginSuccessEvent.Subscribe(this, [this] {
    BackendAccountManager::LoadAccountData();
    // Watching waits for the login because its requests are about the signed-in player.
    StartRoutine(Watch());
  });
  login.LoginWithId();
}

// Sends all four requests before awaiting the first, so a round lasts about as long as the slowest
// answer rather than the sum of them.
Routine StoredAccountDisplay::Watch() {
  for (;; co_await WaitSeconds(kWatchInterval)) {
    const auto account = Ask(wire::GetAccount{});
    const auto scores = Ask(wire::GetStatistics{});
    const auto inventory = Ask(wire::GetInventory{});
    const auto data = Ask(wire::GetPlayerData{});
    co_await account.Answer();
    co_await scores.Answer();
    co_await inventory.Answer();
    co_await data.Answer();
    // One missing result gives up the whole round, so the label never mixes fresh and absent data.
    // The continue still passes through the wait in the loop header, so the next try comes a
    // second later.
    if (!account.GetResult() || !scores.GetResult() || !inventory.GetResult() || !data.GetResult()) {
      label->text = "The service does not answer.";
      continue;
    }
    const wire::AccountInfo& who = *account.GetResult();
    std::string text =
        fmt::format("{} ({})\n", who.displayName.empty() ? "No name yet" : who.displayName, who.playerId);
    for (const auto& score : scores.GetResult()->statistics) text += fmt::format("{}: {}\n", score.name, score.value);
    for (const auto& [code, balance] : inventory.GetResult()->currencies)
      text += fmt::format("{}: {}\n", code, balance);
    // The precision cuts long values: one of 200 characters shows its first 60.
    for (const auto& [key, value] : data.GetResult()->data) text += fmt::format("{}: {:.60}\n", key, value);
    label->text = text;
  }
}

}  // namespace tovake::BackendModule
