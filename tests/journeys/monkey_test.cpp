// Two friends press controls at random while the service loses one call in ten. bench/monkey runs this for longer.
#include "platform/scene/scenes.h"
#include "platform/text/strings.h"
#include "platform/ui/input_field.h"
#include "support/world/test_world.h"

namespace tovake {
namespace {

constexpr double kRampageSeconds = 90;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? ParseInt(value).value() : fallback;
}

class Monkey : public testing::Test {
 protected:
  Monkey() {
    for (TestPlayer* player : {&ann, &bob}) TolerateRefusals(*player);
    world.service.losesRequest = [this] { return random.Value() < 0.05f; };  // on the way there, or on the way back
  }

  static void TolerateRefusals(TestPlayer& player) {
    for (const char* refusal : {"Cannot reach the server", "UserData failed.", "RewardData failed.", "e-mail address",
                                "characters", "user name", "Too many attempts"}) {
      player.app->TolerateError(refusal);
    }
  }

  static void Tap(TestPlayer& player, Vec2 point) {
    player.ui->Send({.kind = InputEvent::Kind::PointerDown, .position = point});
    player.ui->Send({.kind = InputEvent::Kind::PointerUp, .position = point});
  }

  void PressSomething(TestPlayer& player) {
    const Application::Scope scope(*player.app);
    std::vector<std::pair<Vec2, bool>> choices;  // where, and whether it takes text
    App().Get<CanvasSystem>().Rebuild();
    for (const CanvasSystem::Item& item : App().Get<CanvasSystem>().Items()) {
      const Vec2 point = WorldRect(item.object->GetTransform()).Center();
      if (!item.isPointerTarget || App().Get<EventSystem>().TargetAt(point) != item.object.Get()) continue;
      choices.emplace_back(point, item.object->GetComponent<InputField>() != nullptr);
    }
    if (choices.empty()) return;
    const auto [point, takesText] = choices[random.Range(0, static_cast<int>(choices.size()))];
    Tap(player, point);
    if (!takesText) return;
    const std::string texts[] = {ann.account.id, bob.account.id, "123456", "a@b", " <b>é_|\"\\ "};
    player.ui->Send({.kind = InputEvent::Kind::Text, .text = texts[random.Range(0, std::size(texts))]});
  }

  // Chance alone would hardly ever get this far. A lost call may cut it short.
  void TryToFormATeam() {
    for (const auto& [from, to] : {std::pair(&ann, &bob), std::pair(&bob, &ann)}) {
      world.service.Status(from->account,
                           LocalService::Function(from->account, "AddFriend", {{"FriendBackendId", to->account.id}}));
    }
    const std::pair<TestPlayer*, const char*> steps[] = {{&ann, "FriendsButton"},  {&ann, "Friends/Options"},
                                                         {&ann, "Popup/Invite"},   {&bob, "InvitesButton"},
                                                         {&bob, "Invites/Accept"}, {&bob, "Team/Ready"}};
    for (const auto& [player, control] : steps) {
      player->ui->TapIfPossible(control);
      world.RunFor(4);
    }
    if (random.Value() < 0.5f) ann.ui->TapIfPossible("Play");
  }

  // As a player who wants out would: whatever closes, leaves or goes on.
  void PressAWayOut(TestPlayer& player) {
    for (const char* control : {"QuitPrompt/Leave", "Completed/Continue", "Finish", "Close", "Collect", "Ok", "Cancel",
                                "Back", "HideMore", "Leave", "Dismiss", "Exit", "Results/Continue", "Quit"}) {
      if (player.ui->TapIfPossible(control)) return;
    }
    // The tutorial offers its way out after the first task. Elsewhere, a press beside an open list puts that away.
    player.app->Get<Scenes>().ActiveName() == "tutorial" ? PressSomething(player) : Tap(player, {2, 2});
  }

  testing::AssertionResult GetsBackToPlay(TestPlayer& player) {
    for (int second = 0; second < 240; ++second) {
      if (player.ui->CanPress("Play")) return testing::AssertionSuccess();
      // Start-up does not retry, so there the way out is to start the game again.
      if (player.app->Get<Scenes>().ActiveName() == "startup" && second % 5 == 4) {
        player.Launch();
        TolerateRefusals(player);
      }
      PressAWayOut(player);
      world.RunFor(1);
    }
    return testing::AssertionFailure() << player.name << " is stuck in " << player.app->Get<Scenes>().ActiveName()
                                       << ": " << player.ui->CanPress("Play").message() << "; the screen shows "
                                       << testing::PrintToString(player.ui->VisibleTexts());
  }

  TestWorld world;
  TestPlayer& ann = world.AddRegular("Ann");
  TestPlayer& bob = world.AddRegular("Bob");
  const int seed = Setting("TOVAKE_MONKEY_SEED", 1);
  Random random{static_cast<uint64_t>(seed)};
};

TEST_F(Monkey, CausesNoUnexpectedErrorAndCanAlwaysGetBackToPlay) {
  SCOPED_TRACE(fmt::format("TOVAKE_MONKEY_SEED={}", seed));
  for (double left = Setting("TOVAKE_MONKEY_MINUTES", 3) * 60; left > 0; left -= kRampageSeconds) {
    if (random.Value() < 0.6f) TryToFormATeam();
    const int64_t end = world.service.now + static_cast<int64_t>(kRampageSeconds * 1000);
    while (world.service.now < end) {
      // Now and then it sits still for long enough that a search can end in a match.
      const bool isSearching = ann.ui->Find("Matchmaking/Screen") || bob.ui->Find("Matchmaking/Screen");
      world.RunFor(random.Range(0.f, isSearching && random.Value() < 0.3f ? 30 : 0.4f));
      PressSomething(random.Value() < 0.5f ? ann : bob);
    }
    ASSERT_TRUE(GetsBackToPlay(ann));
    ASSERT_TRUE(GetsBackToPlay(bob));
  }
}

}  // namespace
}  // namespace tovake
