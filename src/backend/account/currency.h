#pragma once

#include "backend/api_records.h"
#include "backend/reply.h"
#include "platform/data/named_enum.h"
#include "platform/online/wire/progress.h"

namespace tovake {

NAMED_ENUM(VirtualCurrencyType, Undefined, Coins, Gems);

namespace BackendModule::BackendVirtualCurrencyManager {

inline constexpr const char* vc_Coins = "CO";
inline constexpr const char* vc_Gems = "GE";

// The balances as this client last knew them, by code. Empty while a load is under way.
inline AppLocal<std::map<std::string, int>> VirtualCurrency;
inline AppLocal<Event<const wire::Inventory&>> OnSuccessLoadInventory;
inline AppLocal<Event<const wire::CurrencyBalance&>> OnSuccessUpdateCoins;
inline AppLocal<Event<const wire::CurrencyBalance&>> OnSuccessUpdateGems;

void LoadVirtualCurrency(Reply<wire::Inventory> reply = {});
// A match's coins are sent until the service answers; see Delivery.
void AddVirtualCurrency(VirtualCurrencyType currencyType, int amount, Reply<wire::CurrencyBalance> reply = {},
                        Delivery delivery = Delivery::Once);
void SubtractVirtualCurrency(VirtualCurrencyType currencyType, int amount, Reply<wire::CurrencyBalance> reply = {});

// -1 when it is not known.
int GetVirtualCurrencyAmount(VirtualCurrencyType currencyType);
std::string GetVirtualCurrencyCode(VirtualCurrencyType currencyType);

}  // namespace BackendModule::BackendVirtualCurrencyManager

namespace BackendModule::BackendRewardManager {

// With the id of the reward claimed.
inline AppLocal<Event<const std::string&>> OnSuccessClaimReward;

void ClaimReward(const std::string& rewardId, TextReply<ApiResponse> reply = {});

}  // namespace BackendModule::BackendRewardManager
}  // namespace tovake
