// Each input is a script for a fresh service, one request a line: `<caller> <operation> <body>`. A digit in place of
// the line lets that many seconds pass. In a body, `@a` is the id of player a, `#a` their entity, and `$name` the
// latest member of that name in any answer.
#include <cstdlib>

#include "platform/files/files.h"
#include "platform/online/wire/accounts.h"
#include "platform/text/strings.h"
#include "service/service.h"

namespace tovake {
namespace {

void Remember(const Json& answer, wire::TextTable& known) {
  if (!answer.IsObject()) return;
  for (const auto& [name, value] : answer.AsObject()) {
    if (value.IsString() && !value.AsString().empty()) known["$" + name] = value.AsString();
  }
}

void RunScript(std::string_view script) {
  static const service::Rules rules = service::LoadRules(AssetsFolder());
  int64_t now = 1'800'000'000'000;
  uint64_t state = 1;
  service::Service service({.database = ":memory:",
                            .rules = rules,
                            .serverKey = "key",
                            .clock = [&] { return now; },
                            .random =
                                [&](std::span<uint8_t> bytes) {
                                  for (uint8_t& byte : bytes) byte = (state = state * 6364136223846793005 + 1) >> 56;
                                },
                            .cheapPasswords = true});

  std::map<char, std::string> tickets;
  wire::TextTable known;
  for (const char player : {'a', 'b', 'c'}) {
    const std::string request = ToJsonText(wire::SignInWithCustomId{{player}, true});
    const auto result =
        FromJsonText<wire::SignInResult>(service.Handle({"SignInWithCustomId", "", request}).body).value();
    tickets[player] = result.sessionTicket;
    known[{'@', player}] = result.playerId;
    known[{'#', player}] = result.entity.id;
  }

  for (const std::string& line : Split(script, '\n')) {
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') {
      now += (line[0] - '0') * 1000;
      service.Maintain();
    }
    const size_t space = line.find(' ', 2);
    if (space == std::string::npos) continue;
    std::string body = line.substr(space + 1);
    for (const auto& [name, value] : known) body = ReplaceAll(body, name, value);

    const service::Response response = service.Handle({line.substr(2, space - 2), tickets[line[0]], body, "10.0.0.1"});
    if (response.status >= 500) std::abort();
    const Json answer = Json::Parse(response.body);
    Remember(answer, known);
    if (answer["sessionTicket"].IsString()) tickets[line[0]] = answer["sessionTicket"].AsString();
  }
}

}  // namespace
}  // namespace tovake

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovake::RunScript({reinterpret_cast<const char*>(data), size});
  return 0;
}
