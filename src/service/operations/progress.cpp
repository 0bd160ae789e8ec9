/*
 * Keeps a player's stored data, currency balances and claimed rewards in the database. Reads and
 * writes of player data end in ReadData and WriteData, which check no rights themselves: the
 * request handlers decide first whose data is meant and which keys are allowed. Balances are
 * stored by ChangeBalance alone here. What an ordinary player writes of a match goes through
 * ClaimDerivedData or ClaimCoins first, while a developer's writes skip that step.
 */
#include "platform/text/strings.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

// Not a key of player_data: GetReadOnlyData builds its value from the claimed_rewards rows.
constexpr const char* kClaimedRewardsKey = "ClaimRewardRequest";

// The join needs one session that has the caller as its host and the player among its members, so
// hosting some other session gives no access.
void RequireHostOf(Call& call, const std::string& player) {
  Require(call.db.First("SELECT 1 FROM sessions JOIN session_players ON session = name WHERE host = $1 AND player = $2",
                        call.caller, player),
          ErrorCode::Forbidden, "That player has not joined a session that you host.");
}

// A match's host adds to the battle log of those who joined it, and reads which heroes they may play.
void RequireHostWritableKey(const std::string& key) {
  Require(key == kBattleLogsKey, ErrorCode::Forbidden, "A host may write only the battle log.");
}

void RequireHostReadableKey(const std::string& key) {
  Require(key == kBattleLogsKey || key == kUnlockedHeroesKey, ErrorCode::Forbidden,
          "A host may read only the battle log and the unlocked heroes.");
}

int64_t Balance(Call& call, const std::string& player, const std::string& currency) {
  return call.db.Integer("SELECT balance FROM currencies WHERE player = $1 AND code = $2", player, currency);
}

void UnlockHero(Call& call, const std::string& hero) {
  std::vector<std::string> heroes =
      Split(ReadData(call, call.caller, {kUnlockedHeroesKey}, false).data[kUnlockedHeroesKey], ',');
  // Drops the first-run default "0", empty parts and an earlier entry of the same hero, so no hero
  // is listed twice. With "0" stored, unlocking "7" leaves "7"; with "3,7,5" it leaves "3,5,7".
  std::erase_if(heroes, [&](const std::string& name) { return name.empty() || name == "0" || name == hero; });
  heroes.push_back(hero);
  WriteData(call, call.caller, {{kUnlockedHeroesKey, Join(heroes, ",")}}, true);
}

}  // namespace

wire::PlayerData ReadData(Call& call, const std::string& player, const std::vector<std::string>& keys,
                          bool publicOnly) {
  wire::PlayerData result{player};
  // is_public holds 0 or 1, so comparing with 1 gives the public rows alone, and comparing with 0
  // gives both kinds.
  for (const Row& row : call.db.Run("SELECT name, value FROM player_data WHERE player = $1 AND is_public >= $2", player,
                                    int64_t{publicOnly})) {
    if (IsAskedFor(keys, row.Text(0))) result.data[row.Text(0)] = row.Text(1);
  }
  return result;
}

void WriteData(Call& call, const std::string& player, const wire::DataChanges& changes, bool isPublic) {
  Require(changes.size() <= limits::kDataKeys, ErrorCode::BadRequest, "Too many keys.");
  for (const auto& [key, value] : changes) {
    Require(!key.empty() && key.size() <= limits::kDataKeyBytes, ErrorCode::BadRequest, "A key has 1 to 64 bytes.");
    // A key without a value is a request to delete it, which differs from storing an empty text.
    if (!value) {
      call.db.Run("DELETE FROM player_data WHERE player = $1 AND name = $2", player, key);
      continue;
    }
    Require(value->size() <= limits::kDataValueBytes, ErrorCode::TooLarge, "A value has at most 32 KiB.");
    call.db.Run(
        "INSERT INTO player_data VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player, name) DO UPDATE SET value = $3, is_public = $4",
        player, key, *value, int64_t{isPublic});
  }
  // Counted after the changes, so that overwriting a key adds nothing and a deletion in the same
  // request makes room. A player with 64 keys may drop one and add another at once.
  Require(call.db.Integer("SELECT COUNT(*) FROM player_data WHERE player = $1", player) <= limits::kDataKeys,
          ErrorCode::Conflict, "A player has at most 64 keys.");
}

void RequireCurrencyChange(Call& call, const wire::CurrencyChange& change) {
  Require(Contains(call.settings.rules.currencies, change.currency), ErrorCode::BadRequest, "Unknown currency.");
  Require(change.amount >= 0, ErrorCode::BadRequest, "The amount may not be negative.");
}

wire::CurrencyBalance ChangeBalance(Call& call, const std::string& player, const wire::CurrencyChange& change,
                                    int64_t sign) {
  RequireCurrencyChange(call, change);
  // The sum is made in 64 bits so that the checks below see the true result before it is narrowed
  // to int. A balance of 5 less 8 gives -3 and is refused; 2147483647 plus 1 is refused instead of
  // wrapping round.
  const int64_t balance = Balance(call, player, change.currency) + sign * change.amount;
  Require(balance >= 0, ErrorCode::Conflict, "You do not have enough.");
  Require(std::in_range<int>(balance), ErrorCode::Conflict, "You cannot hold that much.");
  call.db.Run("INSERT INTO currencies VALUES ($1, $2, $3) ON CONFLICT (player, code) DO UPDATE SET balance = $3",
              player, change.currency, balance);
  return {change.currency, static_cast<int>(balance)};
}

wire::PlayerData GetPlayerData(Call& call, const wire::GetPlayerData& request) {
  const std::string player = request.playerId ? call.FindPlayer(*request.playerId) : call.caller;
  // Naming one's own id is the same as naming none: both show private data too.
  return ReadData(call, player, request.keys, player != call.caller);
}

wire::PlayerData GetReadOnlyData(Call& call, const wire::GetReadOnlyData& request) {
  Json::Array claimed;
  for (const Row& row :
       call.db.Run("SELECT reward FROM claimed_rewards WHERE player = $1 ORDER BY claimed_at, reward", call.caller)) {
    claimed.emplace_back(row.Text(0));
  }
  wire::PlayerData result{call.caller};
  // With no claims the key is left out altogether. Otherwise its value is itself JSON text, a list
  // of reward ids under "PendingList", oldest claim first.
  if (!claimed.empty() && IsAskedFor(request.keys, kClaimedRewardsKey)) {
    result.data[kClaimedRewardsKey] = Json::Object({{"PendingList", claimed}}).Dump();
  }
  return result;
}

void UpdatePlayerData(Call& call, const wire::UpdatePlayerData& request) {
  if (call.isDeveloper) return WriteData(call, call.caller, request.data, request.isPublic);
  // ClaimDerivedData runs before anything is written and may refuse the whole request. Match
  // counters that it accepts are taken out of the changes, because settling the match stores them;
  // the other keys remain to be written.
  WriteData(call, call.caller, ClaimDerivedData(call, request.data), request.isPublic);
}

wire::PlayerData HostGetPlayerData(Call& call, const wire::HostGetPlayerData& request) {
  RequireHostOf(call, request.playerId);
  for (const std::string& key : request.keys) RequireHostReadableKey(key);
  // No keys has always meant the battle log alone, never everything.
  return ReadData(call, request.playerId,
                  request.keys.empty() ? std::vector<std::string>{kBattleLogsKey} : request.keys, false);
}

void HostUpdatePlayerData(Call& call, const wire::HostUpdatePlayerData& request) {
  RequireHostOf(call, request.playerId);
  // Every key is checked before the first write, so one forbidden key stops the whole request.
  for (const auto& change : request.data) RequireHostWritableKey(change.first);
  WriteData(call, request.playerId, request.data, true);
}

wire::Inventory GetInventory(Call& call, const wire::GetInventory&) {
  wire::Inventory inventory;
  for (const std::string& currency : call.settings.rules.currencies) {
    inventory.currencies[currency] = static_cast<int>(Balance(call, call.caller, currency));
  }
  return inventory;
}

wire::CurrencyBalance AddCurrency(Call& call, const wire::AddCurrency& request) {
  if (call.isDeveloper) return ChangeBalance(call, call.caller, request, +1);
  RequireCurrencyChange(call, request);
  // This adds nothing to the balance, since the match's settlement pays the coins. It checks the
  // amount against the caller's recent matches and answers with the balance that the match leaves.
  return ClaimCoins(call, request);
}

wire::CurrencyBalance SubtractCurrency(Call& call, const wire::SubtractCurrency& request) {
  RequireCurrencyChange(call, request);
  Require(call.isDeveloper, ErrorCode::Forbidden, "Balances change only by the game's own rules.");
  return ChangeBalance(call, call.caller, request, -1);
}

Json ClaimReward(Call& call, const Json& arguments) {
  const Rules& rules = call.settings.rules;
  const std::string id = TextArgument(arguments, "RewardId");
  Require(rules.rewards.contains(id), ErrorCode::NotFound, "There is no such reward.");
  const Reward& reward = rules.rewards.at(id);
  const int64_t score = call.db.Integer("SELECT value FROM scores WHERE player = $1 AND statistic = $2", call.caller,
                                        rules.rewardStatistic);
  Require(score >= reward.targetScore, ErrorCode::Forbidden, "You need more trophies for this reward.");
  // The insert is both the test and the record: it returns no row when this player already has the
  // reward, so a repeated claim is refused before anything is given.
  Require(call.db.First("INSERT INTO claimed_rewards VALUES ($1, $2, $3) ON CONFLICT DO NOTHING RETURNING 1",
                        call.caller, id, call.now),
          ErrorCode::Conflict, "You have already claimed this reward.");
  // A reward gives either a hero or an amount of currency; a hero, when set, wins.
  if (reward.hero.empty()) {
    ChangeBalance(call, call.caller, {reward.currency, reward.quantity}, +1);
  } else {
    UnlockHero(call, reward.hero);
  }
  return {};
}

}  // namespace tovake::service
