/*
 * Turns YAML files into the rules the service runs by and the texts it publishes. Both loaders do
 * their parsing inside a callback passed to ReadYaml, so a YAML error raised at any depth there
 * leaves with a file's path in front. Loading the rules also opens the reward table that they
 * name, and translates its entries through the currency and hero tables beside that name.
 */
#include "service/content.h"

#include <yaml-cpp/yaml.h>

#include "platform/text/utf8.h"

namespace tovake::service {
namespace {

using Texts = std::vector<std::string>;

template <class Reader>
auto ReadYaml(const std::string& path, const Reader& read) {
  try {
    return read(YAML::LoadFile(path));
  } catch (const YAML::Exception& error) {
    // A plain runtime_error is not caught again by an enclosing ReadYaml, so a fault in the reward
    // table names that table and not rules.yaml as well.
    throw std::runtime_error(path + ": " + error.what());
  }
}

std::string ReadText(const YAML::Node& node) {
  const auto text = node.as<std::string>();
  // A key with nothing after it is null, and is refused here rather than published as some text.
  if (node.IsNull() || !IsValidUtf8(text)) throw YAML::Exception(node.Mark(), "expected a text in UTF-8");
  return text;
}

std::map<std::string, Reward> LoadRewards(const std::string& assetsFolder, const YAML::Node& settings) {
  const auto currencies = settings["currencies"].as<wire::TextTable>();
  const auto heroes = settings["heroes"].as<wire::TextTable>();
  return ReadYaml(assetsFolder + "/" + settings["table"].as<std::string>(), [&](const YAML::Node& table) {
    std::map<std::string, Reward> rewards;
    for (const YAML::Node& row : table["rewards"]) {
      const YAML::Node entry = row["rewardEntryInfo"];
      if (!entry) continue;  // a marker on the road, with nothing to claim
      // An entry without a quantity grants 1.
      Reward reward{.targetScore = row["targetTrophy"].as<int>(), .quantity = entry["quantity"].as<int>(1)};
      const auto detail = entry["detailType"].as<std::string>();
      // Currencies are looked up first, so a name in both tables grants the currency.
      if (currencies.contains(detail)) {
        reward.currency = currencies.at(detail);
      } else if (heroes.contains(detail)) {
        reward.hero = heroes.at(detail);
      } else {
        throw YAML::Exception(entry.Mark(), "service/rules.yaml does not say what " + detail + " grants");
      }
      // emplace keeps the earlier reward and reports false for a repeated id.
      if (!rewards.emplace(row["rewardId"].as<std::string>(), reward).second) {
        throw YAML::Exception(row.Mark(), "this rewardId is used twice");
      }
    }
    return rewards;
  });
}

}  // namespace

Rules LoadRules(const std::string& assetsFolder) {
  return ReadYaml(assetsFolder + "/service/rules.yaml", [&](const YAML::Node& file) {
    // The patience may have a fraction: 2.5 seconds become 2500 milliseconds.
    return Rules{
        .statistics = file["statistics"].as<Texts>(),
        .currencies = file["currencies"].as<Texts>(),
        .queues = file["queues"]["names"].as<Texts>(),
        .queuePatience = static_cast<int64_t>(file["queues"]["patienceSeconds"].as<double>() * 1000),
        .rewardStatistic = file["rewards"]["statistic"].as<std::string>(),
        .rewards = LoadRewards(assetsFolder, file["rewards"]),
        .matches = wire::MatchRules::Load(assetsFolder + "/" + file["matches"]["table"].as<std::string>()),
    };
  });
}

Publication LoadPublication(const std::string& path) {
  return ReadYaml(path, [](const YAML::Node& file) {
    // An empty file is null, not a map, so it is refused too.
    if (!file.IsMap()) throw YAML::Exception(file.Mark(), "expected titleData, news or both");
    Publication publication;
    for (const auto& section : file) {
      const std::string name = ReadText(section.first);
      if (name == "titleData" && section.second.IsMap()) {
        for (const auto& pair : section.second) publication.titleData[ReadText(pair.first)] = ReadText(pair.second);
      } else if (name == "news" && section.second.IsSequence()) {
        // Set before the loop, so that an empty list gives news without items, which differs from
        // no news at all.
        publication.news.emplace();
        for (const YAML::Node& item : section.second) {
          publication.news->items.push_back({ReadText(item["title"]), ReadText(item["body"])});
        }
      } else {
        // Also reached by a known name whose value has the wrong shape, such as news that is a
        // table.
        throw YAML::Exception(section.first.Mark(), "expected a titleData table or a news list");
      }
    }
    return publication;
  });
}

}  // namespace tovake::service
