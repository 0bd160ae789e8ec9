#pragma once

#include "backend/holders/data_holders.h"
#include "backend/play/team_panels.h"
#include "framework/ui/list_binding.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class Image;
class Text;
struct PlayerMessage;

struct TeamInviteData {
  std::string senderId;
  FriendEntryData friendEntryData;  // empty for an inviter who is no friend
  std::string connectionString;
  int number = 0;  // tells two invites from one sender apart
};

class TeamInviteEntry : public Component, public IListEntry<TeamInviteData> {
 public:
  static void Describe(Type<TeamInviteEntry>& type);

  void Setup(const TeamInviteData& data) override;
  void OnClickAccept();
  void OnClickReject();

  Event<const TeamInviteData&> AcceptedEvent;
  Event<const TeamInviteData&> RejectedEvent;

  Ref<Image> avatar;
  Ref<Text> playerId;
  Ref<Text> playerName;

 private:
  TeamInviteData currentData;
};

// Collects invites from the mailbox while it is open, and lists them: what the team and the custom room share.
class InviteListPanel : public MainMenu::MenuUIController {
 public:
  static void Describe(Type<InviteListPanel>& type);

  Ref<GameObject> searchingIndicator;
  Ref<FriendsDataSO> friendsDataSO;
  Ref<ListElementFiller> entryFiller;

 protected:
  void OnPreShow() override;
  void OnPostClosed() override { SetSearching(false); }

  virtual void SetSearching(bool set);
  virtual void AddInvite(const std::string& inviterId, const std::string& connectionString);
  void OnAcceptInvite(const TeamInviteData& data);

  TeamInviteData currentInviteData;  // the one being joined

 private:
  virtual void JoinCurrentInvite() = 0;

  void OnMessageReceived(const std::vector<PlayerMessage>& messages);
  void OnEntrySpawned(TeamInviteEntry& entry);
  void OnRejectInvite(const TeamInviteData& data);

  std::optional<ObjectListHandler<TeamInviteEntry, TeamInviteData>> ListHandler;
  std::vector<TeamInviteData> currentInvites;  // oldest first
  int lastInviteNumber = 0;
};

class JoinTeamUIController : public InviteListPanel, public BackendModule::ITeamInvitePanel {
 public:
  void RestoreLobby(const std::string& hostId, const std::string& prevConnectionString) override;
  void CancelRestore();

 private:
  void SetSearching(bool set) override;
  void AddInvite(const std::string& inviterId, const std::string& connectionString) override;
  void JoinCurrentInvite() override;
  void OnJoinLobbySuccess();
  void OnJoinLobbyFailed();

  std::string prevHostId;  // empty unless a restore is waiting for that host's invite
};

// Shown while a former member waits for the former host's invite.
class RestoreLobbyUIController : public UIController {
 public:
  static void Describe(Type<RestoreLobbyUIController>& type);
  void OnClickCancel();

  Ref<JoinTeamUIController> joinTeamUIController;

 private:
  void OnPreShow() override;
  void OnPostClosed() override;
};

}  // namespace tovake
