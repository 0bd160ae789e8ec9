/*
 * Gives network tests a small game to play: callbacks and behaviours change networked state and
 * append what they saw to the Diary of the current App(). StartPeer builds a session object and
 * starts its runner; when a server hears of a new player, Recorder spawns a hero for them. The
 * Diary's pad becomes the network input, which Hero::OnTick turns into steps and bullets. Since
 * the diary is reached through App(), a peer's own Application has to be the current one while its
 * code runs.
 */
#include "test_peers.h"

#include "platform/data/asset_folder.h"
#include "platform/net/describe_network.h"

namespace tovake::test {
namespace {

constexpr float kWalkingSpeed = 5;
constexpr float kBulletSpeed = 12;

void Note(std::string line) { App().Get<Diary>().lines.push_back(std::move(line)); }

}  // namespace

void Recorder::OnPlayerJoined(NetworkRunner& runner, PlayerRef player) {
  // Clients return before the note, so "joined" lines appear in a server's diary alone.
  if (!runner.IsServer()) return;
  Note(fmt::format("joined {} {}", player.value, runner.VerifiedPlayerId(player)));
  // The text is longer than four characters, and its "ë" takes two bytes in UTF-8, while
  // Hero::name is a NetworkString<4>.
  const auto name = [](NetworkRunner&, NetworkObject& object) { object.GetComponent<Hero>()->name = "Zoë the bold"; };
  // The player's number becomes the x coordinate, so heroes start apart: player 2 starts at x = 2.
  runner.Spawn(*LoadAsset<GameObject>("templates/hero"), {Vec3(player.value, 0, 0), Euler(0, 90, 0), player, name});
}

void Recorder::OnPlayerLeft(NetworkRunner&, PlayerRef player) { Note(fmt::format("left {}", player.value)); }
void Recorder::OnInput(NetworkRunner&, NetworkInput& input) { input.Set(App().Get<Diary>().pad); }
void Recorder::OnShutdown(NetworkRunner&, ShutdownReason reason) { Note(fmt::format("shutdown {}", ToString(reason))); }
void Recorder::OnDisconnectedFromServer(NetworkRunner&) { Note("disconnected"); }
void Recorder::OnSceneLoadDone(NetworkRunner& runner) { Note(fmt::format("scene {}", runner.CurrentScene())); }

REGISTER_TYPE(Bullet);
void Bullet::Describe(Type<Bullet>& type) { type.Extends<NetworkBehaviour>().NETWORKED(life).NETWORKED(uses); }

void Bullet::OnTick() {
  // The move comes before the expiry check, so a bullet still moves in the tick that ends it.
  // PredictedSpawnUpdate runs this same step, which keeps a predicted bullet at the same speed as
  // a confirmed one.
  GetTransform().SetPosition(GetTransform().Position() +
                             GetTransform().Forward() * kBulletSpeed * Runner().DeltaTime());
  if (life->Expired(Runner())) Runner().Despawn(GetNetworkObject());
}

void Bullet::PredictedSpawnFailed() { Note("shot failed"); }
void Bullet::PredictedSpawnSuccess() { Note("shot confirmed"); }

REGISTER_TYPE(Landmark);
void Landmark::OnStart() { Note(fmt::format("{} starts", GetGameObject().name)); }

REGISTER_TYPE(Beacon);
void Beacon::Describe(Type<Beacon>& type) { type.Extends<NetworkBehaviour>().NETWORKED(flashes); }

void Beacon::OnTick() {
  ticks.push_back(Runner().Tick());
  // The count is raised on proxies and nowhere else, so it is a local write to networked state
  // that the authority does not make.
  if (IsProxy()) flashes += 1;
}

REGISTER_TYPE(Hero);
void Hero::Describe(Type<Hero>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(bullet)
      .NETWORKED(name)
      .NETWORKED(shots, OnShotsChanged)
      .NETWORKED(health)
      .NETWORKED(isStunned)
      .NETWORKED_FOR_OWNER(cooldown)
      .RPC(Rpc_Say, OwnerToHost)
      .RPC(Rpc_Announce, HostToAll)
      .RPC(Rpc_Whisper, HostToClients);
}

void Hero::Spawned() { GetGameObject().KeepAcrossScenes(); }

void Hero::OnTick() {
  // The hook runs before the stun and the input are read, so a change it makes to isStunned counts
  // in this same tick.
  if (onTick) onTick();
  // A stunned hero and one without input both get a default pad, with a centred stick and no fire.
  const PadInput pad = isStunned ? PadInput{} : GetInput<PadInput>().value_or(PadInput{});
  GetTransform().SetPosition(GetTransform().Position() +
                             Vec3(pad.stick.x, 0, pad.stick.y) * kWalkingSpeed * Runner().DeltaTime());
  // The step is already taken here, so a hero keeps walking while the cooldown runs.
  if (!pad.fire || !cooldown->ExpiredOrNotRunning(Runner())) return;

  cooldown = TickTimer::CreateFromSeconds(Runner(), 0.5f);
  shots += 1;
  const auto load = [](NetworkRunner& runner, NetworkObject& object) {
    object.GetComponent<Bullet>()->life = TickTimer::CreateFromSeconds(runner, 1);
    // Adds instead of assigning because bullets are pooled: a count left over from an earlier use
    // would show up as more than 1.
    object.GetComponent<Bullet>()->uses += 1;
  };
  // Player and tick identify the shot, so peers that simulate the same tick arrive at the same
  // key. Both are cut to eight bits: tick 300 becomes 44, and one player's keys repeat for ticks
  // 256 apart.
  const PredictionKey key{static_cast<uint8_t>(InputAuthority().PlayerId()), static_cast<uint8_t>(Runner().Tick())};
  Runner().Spawn(*bullet, {GetTransform().Position(), GetTransform().Rotation(), {}, load, key});
}

void Hero::Rpc_Say(int number, const std::string& text) {
  // The template argument must name the enclosing method, with its own arguments passed on; where
  // the result is false, the body is skipped.
  if (!RunsHere<&Hero::Rpc_Say>(number, text)) return;
  said.push_back(number);
  if (!text.empty()) Note(fmt::format("{} says {}", RpcSender().value, text));
}

void Hero::Rpc_Announce(int number, float share) {
  if (!RunsHere<&Hero::Rpc_Announce>(number, share)) return;
  announced.push_back(number);
  // The health is what this peer holds when the call runs, so the line shows state and call side
  // by side. A share of 0 leaves just the number in `announced`.
  if (share != 0) Note(fmt::format("share {} at health {}", share, health));
}

void Hero::Rpc_Whisper() {
  if (RunsHere<&Hero::Rpc_Whisper>()) Note("whisper");
}

ApplicationSettings PeerSettings() {
  // Each call builds its own folder and fills it in memory, so peers do not share one. The names
  // added here are those used by the scene list, by LoadAsset and by the hero's bullet reference.
  auto assets = std::make_shared<AssetFolder>("/nonexistent");
  assets->Add("scenes/room.yaml", "children: {Room: {}}");
  assets->Add("scenes/arena.yaml", "children: {Arena: {components: {Landmark: {}}}}");
  assets->Add("templates/hero.yaml",
              "components: {NetworkObject: {}, NetworkTransform: {}, Hero: {bullet: templates/bullet}}");
  assets->Add("templates/bullet.yaml", "components: {NetworkObject: {pooled: true}, NetworkTransform: {}, Bullet: {}}");
  assets->Add("templates/beacon.yaml", R"(
    components:
      NetworkObject: {}
      Beacon: {}
      Animator: {controller: {parameters: {state: {type: Int}}}}
      NetworkAnimator: {parameters: [state]})");
  return {.scenes = {"room", "arena"}, .assets = assets};
}

NetworkRunner& StartPeer(StartGameArgs args) {
  GameObject& object = GameObject::Create("Session");
  object.AddComponent<Recorder>();
  args.objectPool = object.AddComponent<NetworkObjectPool>();
  args.sceneManager = object.AddComponent<NetworkSceneManager>();
  auto& runner = object.AddComponent<NetworkRunner>();
  // Subscribed before StartGame, so that corrections are noted from the start.
  runner.CorrectionEvent.Subscribe(runner,
                                   [](float distance, int) { App().Get<Diary>().corrections.push_back(distance); });
  runner.StartGame(std::move(args), [](bool ok, ShutdownReason reason) {
    Note(ok ? "started" : fmt::format("failed {}", ToString(reason)));
  });
  return runner;
}

Hero* FindHero(PlayerRef player) {
  for (Hero* hero : FindObjectsOfType<Hero>()) {
    if (hero->InputAuthority() == player) return hero;
  }
  return nullptr;
}

}  // namespace tovake::test
