/*
 * Drives the main menu of one player, Ann, in a test world and checks what its panels show and
 * which controls can be pressed. Tests press controls by path and read texts back, and
 * world.RunFor gives animations, toasts and the service's answers time to pass. Trophies, battle
 * logs and failures are set up on the service's side, after which a relaunch or a reopened panel
 * shows them. The trophy controls of the development menu are tested in a world of their own.
 */
#include "combat/entities/heroes/character_definition.h"
#include "framework/core/settings/game_settings.h"
#include "menus/heroes/character_displayer.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "menus/shell/shared_panels.h"
#include "platform/animation/animator.h"
#include "platform/device/device.h"
#include "platform/graphics/screen.h"
#include "platform/scene/scenes.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/world/sample_records.h"

namespace tovake {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Not;

class MenuPanels : public testing::Test {
 protected:
  // The active objects of that name below another, in tree order.
  std::vector<GameObject*> All(std::string_view below, std::string_view name) {
    std::vector<GameObject*> found;
    for (const Transform* at : Ref(ann.ui->Find(below))->GetComponentsInChildren<Transform>()) {
      if (at->GetName() == name) found.push_back(&at->GetGameObject());
    }
    return found;
  }
  // Each object found must carry a Text, as the component is used without a test for null.
  std::vector<std::string> Texts(std::string_view below, std::string_view name) {
    std::vector<std::string> texts;
    for (const GameObject* object : All(below, name)) texts.push_back(object->GetComponent<Text>()->text);
    return texts;
  }
  // Presses in the order given and stops at the first control that cannot be pressed. ASSERT_TRUE
  // returns from this helper only, so the test that called it goes on with the failure recorded.
  void Press(std::initializer_list<const char*> controls) {
    for (const char* control : controls) ASSERT_TRUE(ann.ui->Press(control));
  }

  // The world has to be declared first, since ann refers to a player that it creates.
  TestWorld world;
  TestPlayer& ann = world.AddRegular("Ann");
};

TEST_F(MenuPanels, EveryPanelOpensAndClosesOnEveryShapeOfScreen) {
  // The shapes are 16:9, 4:3 and 20:9, from the squarest layout to a very wide one.
  for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(1024, 768), Vec2Int(2400, 1080)}) {
    ann.app->Get<Screen>().size = size;
    // Each panel is opened and closed in turn, so a panel that failed to close would block the
    // next press. The last NewsButton leaves one open on purpose: it has to cover Play until
    // Escape closes it.
    Press({"ProfileButton",  "EditName",          "NameEditor/Close",  "Profile/Avatar",    "AvatarPicker/Close",
           "Profile/Close",  "TrophyButton",      "TrophyRoad/Back",   "ShopButton",        "Shop/Back",
           "RankingButton",  "Leaderboard/Close", "NewsButton",        "News/Close",        "SettingsButton",
           "Settings/Close", "RoomButton",        "PrivateRoom/Close", "MoreButton",        "LinkButton",
           "Account/Close",  "HeroesButton",      "Abilities/Normal",  "HeroDetails/Close", "HeroSelection/Back",
           "NewsButton"});
    world.RunFor(0.5);
    EXPECT_FALSE(ann.ui->CanPress("Play"));
    ann.ui->TapKey(KeyCode::Escape);
    world.RunFor(0.5);
    EXPECT_TRUE(ann.ui->CanPress("Play"));
  }
}

TEST_F(MenuPanels, ToastsAndTemporaryStatusLinesGoAway) {
  Press({"ProfileButton", "Copy"});
  EXPECT_EQ(ann.In([] { return App().Get<Device>().GetClipboard(); }), ann.account.id);
  EXPECT_TRUE(ann.ui->Sees("ID copied!"));
  ann.In([] { SessionEventsHandler::instance()->SetSessionStatus("Passing", true); });
  // The toast is gone within 3 s while the status line, set as temporary, still stands; 2.1 s
  // later that has gone too.
  world.RunFor(3);
  EXPECT_THAT(ann.ui->VisibleTexts(), AllOf(Contains("Passing"), Not(Contains("ID copied!"))));
  world.RunFor(2.1);
  EXPECT_EQ(ann.ui->TextOf("Overlay/Status"), "");
}

TEST_F(MenuPanels, AFailedStepIsToastedInAnotherColourThanADoneOne) {
  ann.app->ExpectError("Wrong e-mail address or password.");
  Press({"ProfileButton", "Copy", "Profile/Close", "MoreButton", "SignInButton"});
  ann.ui->Type("Email", "ann@example.org");
  ann.ui->Type("Password", "a guess");
  Press({"Login"});
  ASSERT_TRUE(ann.ui->Sees("Wrong e-mail address or password."));
  // Keyed by the toast's text, so both toasts must still be up at the same moment. For that reason
  // no time is let pass between the copy and the failed login, and the size is checked before at()
  // is used.
  std::map<std::string, Color> edges;
  for (const PromptMessage* toast : Ref(ann.ui->Find("Overlay/Toasts"))->GetComponentsInChildren<PromptMessage>()) {
    edges[toast->messageText->text] = toast->toneImage->color;
  }
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_NE(edges.at("ID copied!"), edges.at("Wrong e-mail address or password."));
}

TEST_F(MenuPanels, AToastLeavesThePopUpsTitleAndTheTopBarInSight) {
  const std::string refusal = "Wrong e-mail address or password.";
  ann.app->ExpectError(refusal);
  // Edges that merely touch do not count: spans of 0 to 10 and 10 to 20 fail the test 10 < 10, so
  // they do not overlap.
  const auto overlaps = [](Rect a, Rect b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(1024, 768), Vec2Int(1600, 720)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    ann.app->Get<Screen>().size = size;
    Press({"MoreButton", "SignInButton"});
    ann.ui->Type("Email", "ann@example.org");
    ann.ui->Type("Password", "a guess");
    Press({"Login"});
    ASSERT_TRUE(ann.ui->Sees(refusal));
    ann.In([&] {
      const auto rectOf = [&](std::string_view name) { return WorldRect(Ref(ann.ui->Find(name))->GetTransform()); };
      // Stays empty if no toast bears the refusal. The check of its height below then fails, where
      // an empty rectangle might otherwise pass for one that covers nothing.
      Rect toast{};
      for (const PromptMessage* shown : Ref(ann.ui->Find("Overlay/Toasts"))->GetComponentsInChildren<PromptMessage>()) {
        if (shown->messageText->text == refusal) toast = WorldRect(shown->GetTransform());
      }
      ASSERT_GT(toast.Size().y, 0);
      EXPECT_GE(toast.min.y, 0);
      for (const char* kept : {"Account/Frame/Header", "ProfileButton", "SettingsButton"}) {
        EXPECT_FALSE(overlaps(toast, rectOf(kept))) << "the toast covers " << kept;
      }
    });
    // Escape closes the pop-up and 3 s let the toast go, so the next size starts from the plain
    // menu with no older toast to be measured by mistake.
    ann.ui->TapKey(KeyCode::Escape);
    world.RunFor(3);
  }
}

TEST_F(MenuPanels, ASwitchKeepsItsSettingOverARestart) {
  const auto knobX = [&](const char* knob) { return ann.ui->Find(knob)->GetTransform().LocalPosition().x; };
  Press({"SettingsButton", "Settings/Music"});
  // The relaunch makes the menu build its switches from the stored settings and not from what the
  // open panel remembers.
  ann.LaunchToMenu();
  Press({"SettingsButton"});
  world.RunFor(0.5);
  EXPECT_FALSE(ann.In([] { return SettingsManager::GetSettingValue(GameSettingType::BgmEnabled); }));
  // A knob stands at -36 when its switch is off and at 36 when it is on. The sounds, which nobody
  // touched, show that only the music was changed.
  EXPECT_NEAR(knobX("Settings/Music/Knob"), -36, 0.1f);
  EXPECT_NEAR(knobX("Settings/Sounds/Knob"), 36, 0.1f);
}

TEST_F(MenuPanels, TheLeaderboardAddsTheOwnRowOnlyWhenItIsNotAmongTheTen) {
  AddRivals(world);
  // With 900 trophies Ann comes eleventh, just below the ten listed, and gets a row of her own.
  // With 5000 she is second, at index 1 of the list, and the extra row must go or she would appear
  // twice.
  SetTrophies(world, ann.account, 900);
  Press({"RankingButton"});
  world.RunFor(1);
  EXPECT_EQ(All("Leaderboard/List", "Place").size(), 10u);
  EXPECT_EQ(ann.ui->TextOf("Leaderboard/Own/Place"), "11");

  SetTrophies(world, ann.account, 5000);
  Press({"Leaderboard/Close", "RankingButton"});
  world.RunFor(1);
  EXPECT_EQ(Texts("Leaderboard/List", "Name").at(1), "Ann");
  EXPECT_FALSE(ann.ui->Find("Leaderboard/Own"));
}

TEST_F(MenuPanels, TheNewsShowTheChosenEntryAndReopenOnTheFirst) {
  Press({"NewsButton"});
  world.RunFor(0.5);
  const std::string first = ann.ui->TextOf("News/Article");
  // The titles all share one name, so the second entry's parent is renamed to give Press something
  // unambiguous to find.
  All("News/Titles", "Title").at(1)->GetTransform().Parent()->GetGameObject().name = "Second";
  Press({"Second"});
  EXPECT_THAT(ann.ui->TextOf("News/Article"), AllOf(Not(first), Not("")));
  // Reopening drops the choice made before, so the article has to be the first one again.
  Press({"News/Close", "NewsButton"});
  world.RunFor(0.5);
  EXPECT_EQ(ann.ui->TextOf("News/Article"), first);
}

TEST_F(MenuPanels, TheBattleLogIsJudgedFromThePlayersSide) {
  // Seat 3 is Ann's in the sample, so giving it another id takes her out of the battle. The battle
  // won by team 2 is then a defeat from her side, while the same result with her in it is a
  // victory. A winner of -1 is a draw.
  BattleLogEntry withoutAnn = SampleBattle(ann, 77, 2, 3600);
  withoutAnn.playerDatas[3].backendId = "someone else";
  const BattleLogList log{{SampleBattle(ann, 2, -1, 150), SampleBattle(ann, 3, 2, 59.6f), withoutAnn}};
  StoreBattleLog(world, ann, log.ToStoredText());
  Press({"ProfileButton", "BattleLogTab"});
  world.RunFor(0.5);
  Press({"BattleLogTab"});
  // The seconds are cut off and not rounded, so 59.6 gives 00:59, and the minutes run on past the
  // hour, so 3600 gives 60:00.
  EXPECT_THAT(Texts("BattleLog", "Duration"), testing::ElementsAre("02:30", "00:59", "60:00"));
  // A mode number that the game does not know, 77 here, leaves the mode's name blank and still
  // keeps the row.
  EXPECT_EQ(Texts("BattleLog", "Mode").at(2), "");
  for (const char* result : {"Draw", "Victory", "Defeat"}) EXPECT_EQ(All("BattleLog", result).size(), 1u) << result;
  EXPECT_EQ(All("BattleLog", "WinMvp").size(), 2u);
  // With one mark of each kind for each of the two decided battles, the other two losing marks
  // belong to the draw, which has no winning one.
  EXPECT_EQ(All("BattleLog", "LoseMvp").size(), 4u);

  // Text that cannot be parsed must read as an empty log and not break the profile.
  StoreBattleLog(world, ann, "{not a log");
  Press({"Profile/Close", "ProfileButton"});
  world.RunFor(0.5);
  Press({"BattleLogTab"});
  EXPECT_TRUE(ann.ui->Sees("No battles yet"));
}

TEST_F(MenuPanels, AFailedClaimCanBeTriedAgainAndPaysOnce) {
  SetTrophies(world, ann.account, 10);
  // The trophies were changed on the service, so the menu is launched again to fetch them.
  ann.LaunchToMenu();
  world.service.failingOperations = {"ClaimReward"};
  Press({"TrophyButton", "Road/Reward"});
  EXPECT_TRUE(ann.ui->Sees("Claim reward failed : "));
  // After a failure the reward cannot be pressed again on the same page. It has to be opened anew,
  // as the second attempt does by going back first.
  EXPECT_FALSE(ann.ui->CanPress("Road/Reward"));

  world.service.failingOperations.clear();
  Press({"TrophyRoad/Back", "TrophyButton", "Road/Reward", "Collect"});
  world.RunFor(0.5);
  EXPECT_FALSE(ann.ui->CanPress("Road/Reward"));
  // One claimed reward and 100 coins together show that the failed attempt paid nothing and the
  // second paid once.
  EXPECT_EQ(All("Road", "Claimed").size(), 1u);
  EXPECT_EQ(ann.ui->TextOf("Currency/Coins"), "100");
}

// The development menu's trophy controls write the score directly, which only a developer's service takes; the game's
// calls, these among them, are a player's to the service of a test world.
TEST(TrophyRoadDebugControls, ShowWhyAServiceThatIsNotADevelopersRefusesThem) {
  TestWorld world;
  TestPlayer& ann = world.AddRegular("Ann");
  ann.In([] { App().Get<Scenes>().Load("menu_dev"); });
  ASSERT_TRUE(ann.WaitForScene("menu_dev"));
  ASSERT_TRUE(ann.ui->Press("TrophyButton"));

  const std::string refusal = "Only a ranked match that a match server reports changes this.";
  for (const char* control : {"TrophyRoad/AddTrophies", "TrophyRoad/ResetTrophies"}) {
    ann.app->ExpectError(refusal);
    world.RunFor(3);  // so that the toast before has gone
    ASSERT_TRUE(ann.ui->Press(control));
    EXPECT_TRUE(ann.ui->Sees(refusal)) << control;
  }
  // A refused write leaves the button off, as a failed one does.
  EXPECT_FALSE(ann.ui->CanPress("TrophyRoad/AddTrophies"));
  // Asked of the service and not of the screen: an empty list means that neither press stored a
  // score.
  EXPECT_TRUE(world.service.Call(ann.account, wire::GetStatistics{}).statistics.empty());
}

TEST_F(MenuPanels, AHeroIsLockedUntilClaimed) {
  SetTrophies(world, ann.account, 30);
  ann.LaunchToMenu();
  // The chosen hero's button is not greyed like a locked hero's, nor does it look like one that can be pressed.
  const auto look = [&] {
    const GameObject& select = *ann.ui->Find("HeroSelection/Select");
    return ann.In([&] {
      return std::pair(select.GetComponent<Image>()->sprite.Get(), select.GetComponent<Button>()->greyWhenDisabled);
    });
  };
  // The page opens on the hero that a new player plays, 6, and five pages back is the first locked one.
  Press({"HeroesButton", "Previous", "Previous", "Previous", "Previous", "Previous"});
  EXPECT_EQ(ann.ui->TextOf("HeroSelection/Select"), "Locked");
  EXPECT_FALSE(ann.ui->CanPress("HeroSelection/Select"));
  const auto locked = look();
  EXPECT_TRUE(locked.second);

  // Hero 1 becomes available only through the rewards, so both that 30 trophies reach are claimed
  // before the page is used again.
  Press({"TrophyButton", "Road/Reward", "Collect", "Road/Reward", "Collect", "TrophyRoad/Back"});
  // Next and Previous go from hero 1 to 2 and back, so the button is judged as the page draws it
  // on a return to the hero, both before and after the choice.
  Press({"Next", "Previous", "HeroSelection/Select", "Next", "Previous"});
  EXPECT_EQ(ann.ui->TextOf("HeroSelection/Select"), "Selected");
  EXPECT_EQ(ann.In([] { return NetworkingManager::instance()->playerLocalData->selectedCharacterIndex; }), 1);
  EXPECT_FALSE(look().second);
  EXPECT_NE(look().first, locked.first);
}

TEST_F(MenuPanels, OnlyTheTopPopUpShowsItsCloseButton) {
  ann.LaunchToMenu();
  Press({"FriendsButton", "Friends/AddFriend"});
  world.RunFor(0.5);
  EXPECT_TRUE(ann.ui->CanPress("AddFriend/Close"));
  // The lower pop-up is still open here; its close button alone is hidden while another lies on
  // top.
  EXPECT_FALSE(ann.ui->Find("Friends/Frame/Close"));
  Press({"AddFriend/Close"});
  // Once the top one has closed, the lower one has its button back, and it must have it again when
  // opened anew.
  Press({"Friends/Close"});
  Press({"FriendsButton"});
  EXPECT_TRUE(ann.ui->CanPress("Friends/Close"));
}

TEST_F(MenuPanels, TheVoteButtonTellsWhichModeAPressGives) {
  ann.LaunchToMenu();
  std::set<std::string> voted;
  for (int press = 0; press < 3; ++press) {
    // Read before the press, because the press moves the label on to the mode after that.
    const std::string promised = ann.ui->TextOf("Mode/Next");
    Press({"Mode"});
    EXPECT_EQ(promised, "Next: " + ann.ui->TextOf("Mode/Name"));
    voted.insert(ann.ui->TextOf("Mode/Name"));
  }
  // Three presses must give three different modes, so the cycle reaches each before it repeats
  // one.
  EXPECT_EQ(voted.size(), 3u);
}

TEST_F(MenuPanels, TheTrophyButtonIsMarkedWhileARewardWaits) {
  // 30 trophies reach two rewards, so the mark has to survive the first claim and go with the
  // second.
  SetTrophies(world, ann.account, 30);
  ann.LaunchToMenu();
  world.RunFor(1);
  EXPECT_TRUE(ann.ui->Find("TrophyButton/Waiting"));
  Press({"TrophyButton", "Road/Reward", "Collect"});
  world.RunFor(1);
  EXPECT_TRUE(ann.ui->Find("TrophyButton/Waiting")) << "one of two was claimed";
  Press({"Road/Reward", "Collect", "TrophyRoad/Back"});
  world.RunFor(1);
  EXPECT_FALSE(ann.ui->Find("TrophyButton/Waiting"));
}

TEST_F(MenuPanels, TheHeroesPageOpensOnTheHeroPlayedAndReopensWhereItWasLeft) {
  ann.LaunchToMenu();
  const auto nameOf = [&](int index) { return ann.In([index] { return HeroAt(index).displayInfo.displayName; }); };
  // Set before the page is first opened, as that is when it turns to the hero played.
  ann.In([] { NetworkingManager::instance()->playerLocalData->selectedCharacterIndex = 4; });
  Press({"HeroesButton"});
  world.RunFor(1.5);
  EXPECT_EQ(ann.ui->TextOf("HeroSelection/About/Name"), nameOf(4));
  EXPECT_EQ(ann.ui->TextOf("HeroSelection/Select"), "Selected");
  // Two steps lead from 4 to 6. The hero played is still 4, so finding 6 after the reopening shows
  // that the page kept its own place.
  Press({"Next", "Next", "HeroSelection/Back", "HeroesButton"});
  world.RunFor(1.5);
  EXPECT_EQ(ann.ui->TextOf("HeroSelection/About/Name"), nameOf(6));
}

TEST_F(MenuPanels, ALateModelOrHideNeverUndoesANewerChoice) {
  // Makes Ann's application the current one for the calls made on the stage directly, outside In.
  const Application::Scope scope(*ann.app);
  CharacterDisplayer& stage = *MainMenu::Shell()->characterPortraitDisplay;
  // Joins the names of all the models on the stage, so an old model left beside the new one would
  // lengthen the text and fail the match. An empty stage gives an empty text.
  const auto shownAfterAWhile = [&] {
    world.RunFor(1);
    std::string names;
    for (const Animator* model : stage.GetComponentsInChildren<Animator>()) names += model->GetName();
    return names;
  };
  // No time passes between these calls, so the earlier requests are still open when the last is
  // made. Hero 3 must appear once, although it was asked for twice.
  stage.Display(2);
  stage.Display(3);
  stage.Display(3);
  EXPECT_THAT(shownAfterAWhile(), testing::MatchesRegex("ModelDisplay_Default_Supard( v1)?"));
  stage.Display(4);
  stage.Hide();
  EXPECT_EQ(shownAfterAWhile(), "");

  // With this setting a hide takes 0.5 s. The wait of 1 s outlasts it, so a hide that ended late
  // would be caught clearing the model requested after it.
  stage.rotateOnHide = true;
  stage.rotateHideDuration = 0.5f;
  stage.Display(2);
  stage.Hide();
  stage.Display(99);
  EXPECT_THAT(shownAfterAWhile(), testing::MatchesRegex("ModelDisplay_Default_GunBoy( v1)?"));
}

}  // namespace
}  // namespace tovake
