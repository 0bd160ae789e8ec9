#pragma once

#include <map>

#include "framework/core/base/singleton.h"
#include "platform/data/named_enum.h"

namespace tovake {

class PlayerData;
struct SessionConfig;

// The dedicated server's scenes.
NAMED_ENUM(HeadlessSceneIndexer, HeadlessMain, Empty, Game);

// Makes this process a dedicated server: it takes one match from the hosting agent, plays it, and quits.
class HeadlessManager : public Singleton<HeadlessManager> {
 public:
  static void Describe(Type<HeadlessManager>& type);

  static inline AppLocal<bool> IsHeadless;

  // Logs them too.
  static const std::map<std::string, std::string>& GetConfig();
  bool IsAnnounced(const std::string& playerId) const;
  void StartQuittingCountdown();
  void CancelQuittingCountdown() { quittingCountdown = -1; }

  void OnSessionConfigUpdated(const SessionConfig& config);
  void StartServerLauncher(const std::string& sessionId);

  Ref<PlayerData> playerData;
  bool isEditorRun = false;  // leaves the agent alone
  int PlayerCount = 0;       // the humans that were announced

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  Routine ReadyForPlayersRoutine();
  void OnServerActive();
  void SetRandomGameMode();
  void ShutdownServer();

  std::vector<std::string> initialPlayers;
  float quittingCountdown = 0;  // runs while above 0
  float lastLogCountdown = 0;
};

}  // namespace tovake
