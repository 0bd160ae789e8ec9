// What the service knows of the game, from the files under assets/service/.
#pragma once

#include "platform/online/wire/accounts.h"
#include "platform/online/wire/match_rules.h"

namespace tovake::service {

struct Reward {
  int targetScore = 0;
  std::string currency;  // either this and a quantity,
  int quantity = 0;
  std::string hero;  // or this
};

struct Rules {
  std::vector<std::string> statistics;
  std::vector<std::string> currencies;
  std::vector<std::string> queues;
  int64_t queuePatience = 0;  // milliseconds
  std::string rewardStatistic;
  std::map<std::string, Reward> rewards;
  wire::MatchRules matches;  // what a ranked match takes and pays
};

struct Publication {
  wire::TextTable titleData;
  std::optional<wire::News> news;  // none leaves the news as they are
};

// Both throw with the file's name and what is wrong in it.
Rules LoadRules(const std::string& assetsFolder);
Publication LoadPublication(const std::string& path);

}  // namespace tovake::service
