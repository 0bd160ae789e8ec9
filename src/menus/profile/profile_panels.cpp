/*
 * Draws player records into the menu's badges and profile panels. Those for the local player
 * follow a shared data holder while enabled: Follow draws the current record, subscribes and asks
 * for a fresh one. ProfilePanel holds the drawing and the tabs common to both profiles, and gets
 * the log text and the player's id from its subclass. The friend's panel follows no holder and
 * draws the record passed to Display.
 */
#include "menus/profile/profile_panels.h"

#include "backend/account/account_manager.h"
#include "backend/account/user_data_manager.h"
#include "backend/holders/icon_libraries.h"
#include "menus/profile/battle_log_panels.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"

namespace tovake::MainMenu {
namespace {

// Draws what is known at once, so that a panel never opens on zeros, and again with every fresh record.
template <class Data, class Panel, class Method>
void Follow(RuntimeDataHolder<Data>& holder, Panel* panel, Method draw) {
  (panel->*draw)(holder.currentData);
  // Subscribed before the refresh is requested, so that even an answer given during that call is
  // drawn. Each panel that uses Follow must unsubscribe in OnDisable.
  holder.DataReceivedEvent.Subscribe(panel, draw);
  holder.RefreshData();
}

}  // namespace

void MenuTopLeftUIController::Describe(Type<MenuTopLeftUIController>& type) {
  type.Extends<MenuUIController>().FIELD(playerNameText).FIELD(playerAvatarImage).FIELD(currentTrophyText);
  type.FIELD(dataHolderSO).METHOD(OnClickShowPlayerProfile);
}
REGISTER_TYPE(MenuTopLeftUIController);

void MenuTopLeftUIController::OnEnable() {
  Follow(dataHolderSO->holder, this, &MenuTopLeftUIController::OnDataReceived);
}

void MenuTopLeftUIController::OnDataReceived(const PlayerProfileData& data) {
  playerNameText->text = data.playerName;
  playerAvatarImage->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.avatarIndex);
  currentTrophyText->text = std::to_string(data.rankScore);
}

void MenuTopLeftUIController::OnClickShowPlayerProfile() { Shell()->ShowPlayerProfile(); }

void MenuCurrencyUIController::Describe(Type<MenuCurrencyUIController>& type) {
  type.Extends<MenuUIController>().FIELD(coinCountText).FIELD(gemCountText).FIELD(dataHolderSO);
}
REGISTER_TYPE(MenuCurrencyUIController);

void MenuCurrencyUIController::OnEnable() {
  Follow(dataHolderSO->holder, this, &MenuCurrencyUIController::OnDataReceived);
}

void MenuCurrencyUIController::OnDataReceived(const PlayerCurrencyData& data) {
  coinCountText->text = std::to_string(data.currentCoinCount);
  gemCountText->text = std::to_string(data.currentGemCount);
}

// Has no REGISTER_TYPE, since its pure virtual methods keep it from being created. Subclasses
// bring these fields in by extending it.
void ProfilePanel::Describe(Type<ProfilePanel>& type) {
  type.Extends<MenuUIController>().FIELD(playerIdText).FIELD(playerNameText).FIELD(avatarImage);
  type.FIELD(gamePlayedCountText).FIELD(victoryCountText).FIELD(currentTrophyCountText).FIELD(maxWinStreakText);
  type.FIELD(rankIcon).FIELD(rankNameText).FIELD(battleLogGroupUI).FIELD(profileInfoUI);
  type.FIELD(showGeneralInfoButtonImage).FIELD(showBattleLogButtonImage).FIELD(defaultButtonSprite);
  type.FIELD(selectedButtonSprite).METHOD(ShowGeneralInfo).METHOD(ShowBattleLog).METHOD(CopyUID);
}

void ProfilePanel::Draw(const PlayerProfileData& data) {
  playerIdText->text = data.playerId;
  playerNameText->text = data.playerName;
  currentTrophyCountText->text = std::to_string(data.rankScore);
  gamePlayedCountText->text = std::to_string(data.gamePlayedCount);
  victoryCountText->text = std::to_string(data.victoryCount);
  maxWinStreakText->text = std::to_string(data.maxWinStreak);
  avatarImage->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.avatarIndex);

  const RankLibrary& ranks = *RankLibrary::instance();
  // A score without a rank definition leaves the icon and the name as they are.
  if (const RankLibrary::RankDefinition* rank = ranks.GetRankDefinition(ranks.GetRankIndex(data.rankScore))) {
    rankIcon->sprite = rank->GetIcon();
    rankNameText->text = rank->displayName;
  }
}

// Handles the buttons and the general page only. The battle log is a controller of its own, which
// the callers close or display themselves.
void ProfilePanel::SelectTab(bool isGeneral) {
  showGeneralInfoButtonImage->sprite = isGeneral ? selectedButtonSprite : defaultButtonSprite;
  showBattleLogButtonImage->sprite = isGeneral ? defaultButtonSprite : selectedButtonSprite;
  profileInfoUI->SetActive(isGeneral);
}

void ProfilePanel::ShowGeneralInfo() {
  SelectTab(true);
  battleLogGroupUI->Close();
}

void ProfilePanel::ShowBattleLog() {
  SelectTab(false);
  // The text is read and parsed anew each time the tab is chosen. If it cannot be parsed, an empty
  // list takes its place and the tab still opens.
  battleLogGroupUI->Display(BattleLogList::FromStoredText(GetStoredLogs()).value_or(BattleLogList()), GetPlayerId());
}

void ProfilePanel::CopyUID() {
  // Takes the ID from the text on show, so it works the same for either kind of profile.
  App().Get<Device>().SetClipboard(playerIdText->text);
  Toast("ID copied!", PromptTone::Success);
}

void PlayerProfileUIController::Describe(Type<PlayerProfileUIController>& type) {
  type.Extends<ProfilePanel>().FIELD(dataHolderSO).METHOD(OnClickShowAvatarEditUI).METHOD(OnClickShowPlayerNameEditUI);
}
REGISTER_TYPE(PlayerProfileUIController);

void PlayerProfileUIController::OnEnable() {
  Follow(dataHolderSO->holder, this, &PlayerProfileUIController::Draw);
  // The override hides the base version, which has to be called for the panel to open on its
  // general tab.
  ProfilePanel::OnEnable();
}

std::string PlayerProfileUIController::GetStoredLogs() const {
  using namespace BackendModule::BackendUserDataManager;
  // With no stored value the log is an empty text, which ShowBattleLog must be able to take.
  return GetUserDataValue(dataKey_BattleLogs).value_or("");
}

std::string PlayerProfileUIController::GetPlayerId() const {
  // Compared with each player's backendId in a log to find the viewer's team.
  return *BackendModule::BackendAccountManager::UserBackendId;
}

void PlayerProfileUIController::OnClickShowAvatarEditUI() { Shell()->ShowAvatarSelectionUI(); }
void PlayerProfileUIController::OnClickShowPlayerNameEditUI() { Shell()->ShowPlayerNameEditUI(); }

// Declares no Describe of its own; the one it inherits is ProfilePanel's.
REGISTER_TYPE(FriendProfileUIController);

void FriendProfileUIController::Display(const PlayerProfileData& profile) {
  // Kept before anything is drawn, because the battle-log tab reads the logs and the id from it
  // whenever it is chosen later.
  friendProfileData = profile;
  Draw(profile);
  // OnEnable does this too, but a panel that is already enabled needs the call to leave the
  // battle-log tab of the profile shown before.
  ShowGeneralInfo();
  Show();
}

}  // namespace tovake::MainMenu
