#pragma once

#include "backend/play/team_panels.h"
#include "menus/shell/menu_ui_controller.h"
#include "menus/team/cloud_team_data.h"
#include "platform/scene/timers.h"

namespace tovake {

class Button;
class CharacterDisplayer;
class Image;
class Sprite;
class Text;
struct PlayerMessage;

// Runs the team protocol and shows the teammates: all that the team and the custom room have in common.
class TeamPanel : public MainMenu::MenuUIController {
 public:
  static void Describe(Type<TeamPanel>& type);

  void OnClickToggleReady();
  void OnClickLeaveOrDismiss();
  void OnCharacterSelectionShow();
  void OnCharacterSelectionClosed();
  void Host_OnAllPlayersJoinedTicket();

  CloudTeamData currentTeamData;

  Ref<GameObject> main;
  Ref<Button> readyButton;
  Ref<Button> leaveButton;
  Ref<Button> dismissButton;
  Ref<Button> startMatchmakingButton;
  Ref<Button> characterSelectionButton;
  Ref<Text> readyButtonText;
  // The ready button's look while its press would make the player ready, and while it would take that back.
  Ref<Image> readyButtonImage;
  Ref<Sprite> readySprite;
  Ref<Sprite> cancelSprite;
  Ref<UIController> friendsUI;
  Ref<GameObject> teammateDisplayersHolder;
  std::vector<Ref<CharacterDisplayer>> teammateDisplayers;
  Ref<CharacterDisplayer> selfDisplayer;
  float addMessageMinInterval = 0;

 protected:
  void OnPreShow() override;
  void OnPostClosed() override;
  void OnUpdate() override;

  void BecomeHost(const std::string& lobbyId);
  void BecomeMember(const std::string& newHostId);
  std::vector<wire::EntityKey> TeammateEntityKeys() const;
  void OnMatchmakingCanceled();

  // Whether to send although nothing has changed, which makes good a lost message.
  virtual bool IsResendDue() const = 0;
  virtual void OnSent() {}
  virtual void OnTicketShared() {}
  virtual void OnLeaving() {}
  virtual void OnDismissed() {}

  bool isHost = false;
  bool isLobbyDirty = false;  // the team has changed, and a message is due
  std::string hostId;
  std::vector<std::string> teammateIds;  // known to the host only
  float currentAddMessageCooldown = 0;

 private:
  void PartFromTeamUnlessLedBy(const std::string& newHostId) const;
  void SendFarewell() const;
  void OnLobbyInit();
  void SetReady(bool ready);
  CloudMemberData GetSelfMemberData() const;
  void UpdateSelfMember();
  void UpdateLobby();
  void Host_UpdateLobby() const;
  std::string AllTeammateIds() const;

  void OnMessageReceived(const std::vector<PlayerMessage>& messages);
  // Each gives whether the rest of the batch is still of use.
  bool TakeTeamRecord(const PlayerMessage& message);
  bool TakeMemberUpdate(const PlayerMessage& message);
  bool IsOtherLobby(const std::string& lobbyId) const;
  void MemberLeft(const std::string& id);
  void LobbyDismissed();

  void OnMemberUpdated();
  void ShowTeammateNames();
  // The display name, once the service has told it; a first ask starts the look-up.
  std::string TeammateName(const std::string& id);
  void OnTeammateNameFailed(const std::string& id);
  void Host_CheckAllPlayersReady();
  void OnCreatedMatchmakingTicket(const std::string& ticketId);
  void TryJoinTicket();
  void StopWaitingForHost();
  void OnTeamClosed();

  bool isReady = false;
  bool joiningTicket = false;
  std::map<std::string, std::string> teammateTitleIdLookup;
  // A look-up that failed is tried again after a pause that grows while the service stays away.
  struct TeammateNameLookup {
    std::optional<std::string> name;  // none while it is asked for, or could not be had yet
    bool isAsking = false;
    float retryDelay = 0;
    TimerHandle retry;
  };
  std::map<std::string, TeammateNameLookup> teammateNames;
  TimerHandle waitingForHost;  // while the loading circle waits for a new member's first record
};

// The team of up to three that forms around a lobby, searches together, and forms again after the match.
class MenuTeamUIController : public TeamPanel, public BackendModule::ITeamPanel {
 public:
  static void Describe(Type<MenuTeamUIController>& type);

  void ShowTeam() override { Show(); }
  void OnCreateLobby(const std::string& lobbyId) override { BecomeHost(lobbyId); }
  void OnJoinedLobby(const std::string& newHostId);
  std::vector<wire::EntityKey> GetTeammateEntityKeys() const override { return TeammateEntityKeys(); }
  void SetLobbyDirty() { isLobbyDirty = true; }

  float autoUpdateInterval = 12;

 private:
  void OnPreShow() override;
  void OnPostClosed() override;
  void OnEnable() override { autoUpdateCooldown = autoUpdateInterval; }
  void OnUpdate() override;

  bool IsResendDue() const override { return autoUpdateCooldown <= 0; }
  void OnSent() override { autoUpdateCooldown = autoUpdateInterval; }
  void OnTicketShared() override;
  void OnLeaving() override;
  void OnDismissed() override;
  void OnJoinTicketSuccess();
  void OnJoinTicketError();

  float autoUpdateCooldown = 0;
};

}  // namespace tovake
