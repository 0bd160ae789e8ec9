// What shows a player: the two badges at the top of the menu, and the profile panels.
#pragma once

#include "backend/holders/data_holders.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class BattleLogGroupUIController;
class Image;
class Sprite;
class Text;

namespace MainMenu {

// Shows name, avatar and trophies, redrawn with each record that arrives while it is enabled, and
// leads to the full profile.
class MenuTopLeftUIController : public MenuUIController {
 public:
  static void Describe(Type<MenuTopLeftUIController>& type);
  void OnClickShowPlayerProfile();

  Ref<Text> playerNameText;
  Ref<Image> playerAvatarImage;
  Ref<Text> currentTrophyText;
  Ref<PlayerProfileDataSO> dataHolderSO;

 private:
  void OnEnable() override;
  // Undoes the subscription made in OnEnable. Without it a disabled badge would still be drawn to,
  // and enabling it again would subscribe a second time.
  void OnDisable() override { dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this); }
  void OnDataReceived(const PlayerProfileData& data);
};

// Works like the badge above, but follows the currency holder, which is refreshed separately from
// the profile.
class MenuCurrencyUIController : public MenuUIController {
 public:
  static void Describe(Type<MenuCurrencyUIController>& type);

  Ref<Text> coinCountText;
  Ref<Text> gemCountText;
  Ref<PlayerCurrencyDataSO> dataHolderSO;

 private:
  void OnEnable() override;
  void OnDisable() override { dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this); }
  void OnDataReceived(const PlayerCurrencyData& data);
};

// Anyone's profile, with a general tab and a battle-log tab. It opens on the first.
class ProfilePanel : public MenuUIController {
 public:
  static void Describe(Type<ProfilePanel>& type);

  void ShowGeneralInfo();
  void ShowBattleLog();
  void CopyUID();

  // Must hold the bare id with no label, since CopyUID copies this text.
  Ref<Text> playerIdText;
  Ref<Text> playerNameText;
  Ref<Image> avatarImage;
  Ref<Text> gamePlayedCountText;
  Ref<Text> victoryCountText;
  Ref<Text> currentTrophyCountText;
  Ref<Text> maxWinStreakText;
  Ref<Image> rankIcon;
  Ref<Text> rankNameText;
  Ref<BattleLogGroupUIController> battleLogGroupUI;
  Ref<GameObject> profileInfoUI;
  Ref<Image> showGeneralInfoButtonImage;
  Ref<Image> showBattleLogButtonImage;
  Ref<Sprite> defaultButtonSprite;
  Ref<Sprite> selectedButtonSprite;

 protected:
  // Runs at each enabling, so the last tab is not remembered. A subclass that overrides it has to
  // call it.
  void OnEnable() override { ShowGeneralInfo(); }
  void Draw(const PlayerProfileData& data);

 private:
  // The battle log as unparsed text, which may be empty.
  virtual std::string GetStoredLogs() const = 0;
  // From whose side the battles are judged.
  virtual std::string GetPlayerId() const = 0;
  void SelectTab(bool isGeneral);
};

// The local player's own profile. It stays subscribed while enabled, so a changed name or avatar
// appears when the new record arrives.
class PlayerProfileUIController : public ProfilePanel {
 public:
  static void Describe(Type<PlayerProfileUIController>& type);

  void OnClickShowAvatarEditUI();
  void OnClickShowPlayerNameEditUI();

  Ref<PlayerProfileDataSO> dataHolderSO;

 private:
  void OnEnable() override;
  void OnDisable() override { dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this); }
  std::string GetStoredLogs() const override;
  std::string GetPlayerId() const override;
};

// Another player's profile, drawn from a single record. It stays as drawn until Display is called
// again.
class FriendProfileUIController : public ProfilePanel {
 public:
  void Display(const PlayerProfileData& profile);

 private:
  std::string GetStoredLogs() const override { return friendProfileData.rawLogs; }
  std::string GetPlayerId() const override { return friendProfileData.playerId; }

  // A copy of the record last displayed, so the caller's need not outlive the call. Both getters
  // above read it, which makes Display the first call to make.
  PlayerProfileData friendProfileData;
};

}  // namespace MainMenu
}  // namespace tovake
