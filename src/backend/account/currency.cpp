/*
 * Keeps a local copy of the player's balances, keyed by currency code, in step with the service. A
 * load replaces the whole copy, while adding and subtracting share ChangeBalance, which adjusts
 * one entry once the service has confirmed. The copy is updated before the reply and the event, so
 * handlers of either can read the new amount. Claiming a reward goes through a cloud function and
 * leaves the copy as it is.
 */
#include "backend/account/currency.h"

#include "backend/account/account_manager.h"
#include "backend/cloud_functions.h"

namespace tovake::BackendModule {
namespace BackendVirtualCurrencyManager {
namespace {

using BackendErrorHandler::ReplyThenLog;

void InvokeUpdateVCSuccessEvent(VirtualCurrencyType currencyType, const wire::CurrencyBalance& result) {
  if (currencyType == VirtualCurrencyType::Coins) OnSuccessUpdateCoins->Raise(result);
  if (currencyType == VirtualCurrencyType::Gems) OnSuccessUpdateGems->Raise(result);
}

// The request type tells the service the direction, and sign applies the same direction to the
// local copy. The two must agree, and amount is passed without a direction of its own.
template <class Request>
void ChangeBalance(const char* line, int sign, VirtualCurrencyType type, int amount, Reply<wire::CurrencyBalance> reply,
                   Delivery delivery = Delivery::Once) {
  Send(
      Request{{GetVirtualCurrencyCode(type), amount}},
      [=](const wire::CurrencyBalance& result) {
        LogInfo("{} Type : {}, amount : {}", line, EnumName(type), amount);
        // A currency not yet in the copy takes the service's balance. A known one moves by the
        // amount instead: from 100, subtracting 30 and adding 50 gives 120 whichever answer
        // arrives first. Applying the amount to a newly stored balance as well would count it
        // twice.
        const auto [entry, isNew] = VirtualCurrency->emplace(result.currency, result.balance);
        if (!isNew) entry->second = static_cast<int>(int64_t{entry->second} + sign * amount);
        reply.Succeed(result);
        InvokeUpdateVCSuccessEvent(type, result);
      },
      ReplyThenLog(reply), delivery);
}

}  // namespace

void LoadVirtualCurrency(Reply<wire::Inventory> reply) {
  // Until the answer arrives, amounts read as unknown rather than out of date. A failed load does
  // not bring the old ones back.
  VirtualCurrency->clear();
  Send(
      wire::GetInventory{},
      [reply](const wire::Inventory& result) {
        *VirtualCurrency = result.currencies;
        reply.Succeed(result);
        OnSuccessLoadInventory->Raise(result);
      },
      ReplyThenLog(reply));
}

void AddVirtualCurrency(VirtualCurrencyType currencyType, int amount, Reply<wire::CurrencyBalance> reply,
                        Delivery delivery) {
  ChangeBalance<wire::AddCurrency>("Add virtual currency successful.", +1, currencyType, amount, std::move(reply),
                                   delivery);
}

void SubtractVirtualCurrency(VirtualCurrencyType currencyType, int amount, Reply<wire::CurrencyBalance> reply) {
  ChangeBalance<wire::SubtractCurrency>("Subtract virtual currency successful.", -1, currencyType, amount,
                                        std::move(reply));
}

// A balance of 0 is a real answer, so callers must compare with -1 to find out whether the amount
// is known.
int GetVirtualCurrencyAmount(VirtualCurrencyType currencyType) {
  const auto found = VirtualCurrency->find(GetVirtualCurrencyCode(currencyType));
  return found == VirtualCurrency->end() ? -1 : found->second;
}

std::string GetVirtualCurrencyCode(VirtualCurrencyType currencyType) {
  switch (currencyType) {
    case VirtualCurrencyType::Coins: return vc_Coins;
    case VirtualCurrencyType::Gems: return vc_Gems;
    default: return "";
  }
}

}  // namespace BackendVirtualCurrencyManager

void BackendRewardManager::ClaimReward(const std::string& rewardId, TextReply<ApiResponse> reply) {
  const auto onSuccess = [reply, rewardId](const ApiResponse& response) {
    reply.Succeed(response);
    OnSuccessClaimReward->Raise(rewardId);
  };
  const auto onError = [reply](const std::string& error) { reply.Fail(error); };
  // Owned by the whole run rather than by the caller's owner, which reply still carries for its
  // own callbacks.
  BackendCloudFunctions::ClaimReward({{*BackendAccountManager::UserBackendId}, rewardId},
                                     BackendCloudFunctions::AsCommand({Owner::WholeRun(), onSuccess, onError}));
}

}  // namespace tovake::BackendModule
