/*
 * Checks the mapping between structs and JSON text. A struct names its members once, in Map, and
 * the same method serves writing and reading. Team holds a list of Member, so errors can be
 * followed through the nesting.
 */
#include <gmock/gmock.h>

#include "platform/json/json_mapping.h"

namespace tovake {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

enum class Role { None, Healer };

struct Member {
  std::string id;
  std::optional<std::string> name;
  int16_t level = 1;
  float score = 0;
  Role role = Role::None;
  bool ready = false;

  void Map(JsonMapper& json) {
    // Only the id has to be present; a member that is absent leaves its field at the default.
    json.Required("id", id)("name", name)("level", level)("score", score)("role", role)("ready", ready);
  }
};

struct Team {
  std::vector<Member> members;
  std::map<std::string, std::optional<int>> notes;

  void Map(JsonMapper& json) { json("members", members)("notes", notes); }
};

TEST(Json, WritesMembersInOrderAndReadsThemBack) {
  const Team team{{{"a\"é", std::nullopt, 3, 0.1f, Role::Healer, true}}, {{"kept", 1}, {"removed", std::nullopt}}};
  const std::string text = ToJsonText(team);
  // An empty optional is written as null, in a map too, so a removed note differs from one that
  // never existed. The float comes out as 0.1, without the digits that widening it to a double
  // would add.
  EXPECT_EQ(text, R"({"members":[{"id":"a\"é","name":null,"level":3,"score":0.1,"role":1,"ready":true}],)"
                  R"("notes":{"kept":1,"removed":null}})");
  EXPECT_EQ(ToJsonText(FromJsonText<Team>(text).value()), text);
}

TEST(Json, ToleratesMissingUnknownAndNullMembers) {
  const Team team = FromJsonText<Team>(R"({"members":[null,{"id":"a","level":null,"score":2,"new":[]}]})").value();
  // The null entry in the list is dropped and makes no default member.
  ASSERT_EQ(team.members.size(), 1u);
  EXPECT_EQ(team.members[0].level, 1);
  EXPECT_EQ(team.members[0].score, 2);
}

TEST(Json, NamesTheMemberThatIsWrong) {
  // These are whole messages, not parts of them. The path names members but gives no position in
  // the list. 40000 is past 32767, the largest int16_t.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"members":[{}]})", "members: id: missing"},
      {R"({"members":[{"id":7}]})", "members: id: expected a text"},
      {R"({"members":[{"id":"a","level":40000}]})", "members: level: number out of range"},
      {R"({"members":[{"id":"a","level":1.5}]})", "members: level: expected a whole number"},
      {"[]", "expected an object"},
  };
  for (const auto& bad : cases) {
    EXPECT_THAT([&] { FromJson<Team>(Json::Parse(bad.first)); }, ThrowsMessage<JsonError>(bad.second));
  }
}

TEST(Json, RefusesHostileTextWithoutQuotingIt) {
  // In turn: no text at all, a byte that is not UTF-8, text after the end of the value, and
  // nesting so deep that it has to be refused and not followed to the bottom.
  for (const std::string& text : {std::string(), std::string("{\"a\":\"secret\xff\"}"), std::string("{} secret"),
                                  std::string(100000, '[') + std::string(100000, ']')}) {
    EXPECT_THAT([&] { Json::Parse(text); }, ThrowsMessage<JsonError>(Not(HasSubstr("secret"))));
  }
  // Writing does not throw on a bad byte but puts the replacement character in its place.
  EXPECT_EQ(Json("a\xff").Dump(), "\"a\uFFFD\"");
}

}  // namespace
}  // namespace tovake
