/*
 * Plays multiplayer sessions inside one process and compares what the peers see of each other. The
 * fixture keeps a list of peers, each with an application, a runner and a diary of its own, which
 * share one simulated network and one directory. A test adds peers, sets their pads or calls into
 * their heroes, and steps time frame by frame; then it reads diaries, hero copies and directory
 * entries. Settings such as `usesUdp` and `environmentPort` are read while a peer is added, so
 * they must be set before. Work on a peer's objects from outside its frame goes through
 * `Peer::In`, which makes that peer's application the running one.
 */
#include <list>
#include <map>
#include <numeric>

#include "platform/animation/animator.h"
#include "platform/net/link/links.h"
#include "platform/net/network_transform.h"
#include "platform/net/sync/snapshot.h"
#include "platform/scene/scenes.h"
#include "support/engine/test_app.h"
#include "test_peers.h"

namespace tovake::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

struct Peer {
  // Runs `function` with this peer's Application as the running one.
  auto In(auto function) {
    // The scope lives until the result has been computed, so lookups inside `function` search this
    // peer's application and not that of another peer in the process.
    const Application::Scope scope(app);
    return function();
  }
  Diary& GetDiary() { return app.Get<Diary>(); }
  // Gives this peer's own copy of the hero that `owner` plays: `host.HeroOf(client)` and
  // `client.HeroOf(client)` are two objects in two applications. The result is null when this peer
  // has no such hero, but `owner.runner` must still be set, because it is asked for the player.
  Hero* HeroOf(const Peer& owner) {
    return In([&] { return FindHero(owner.runner->LocalPlayer()); });
  }
  std::vector<Bullet*> Bullets() { return In(FindObjectsOfType<Bullet>); }

  TestApp app{PeerSettings()};
  Ref<NetworkRunner> runner;
  // While set, `RunFrame` passes this peer over: it falls silent without saying goodbye, yet its
  // runner and objects stay readable.
  bool isFrozen = false;
};

class SessionTest : public testing::Test {
 protected:
  // Network, directory and port are put in place before `StartPeer`, which starts the session with
  // them. The returned reference stays valid while more peers are added, since a list does not
  // move its elements.
  Peer& Add(StartGameArgs args, std::string playerId = {}) {
    Peer& peer = peers.emplace_back();
    if (!usesUdp) peer.app.Provide<Network>(network);
    // The new peer is already in the list here, so default ids count from "id1"; that is why the
    // second peer shows up as "joined 2 id2".
    peer.app.Provide<SessionDirectory>(directory.For(playerId.empty() ? fmt::format("id{}", peers.size()) : playerId));
    peer.app.Get<NetworkEndpoint>().port = environmentPort;
    peer.runner = peer.In([&] { return &StartPeer(std::move(args)); });
    return peer;
  }

  // With the default mode the first caller hosts "match" and later ones become its clients. The
  // two seconds that follow let the connection and the spawns finish, so tests can use the heroes
  // straight away.
  Peer& Join(SessionMode mode = SessionMode::AutoHostOrClient, int playerCount = 7) {
    Peer& peer = Add({.mode = mode, .sessionName = "match", .playerCount = playerCount});
    Run(2);
    return peer;
  }

  // The network clock and the directory move on before any peer runs, and peers run in the order
  // they were added, so a host that was added first ticks ahead of its clients within a frame.
  // Time goes on for the network even when a peer is frozen.
  void RunFrame() {
    network->Advance(kTestFrameSeconds);
    directory.Answer();
    for (Peer& peer : peers) {
      if (!peer.isFrozen) peer.app.RunFrame(kTestFrameSeconds);
    }
  }

  // A product that is not whole is rounded up, as the loop runs while `frame` is below it: 2.5
  // would give 3 frames.
  void Run(double seconds) {
    for (int frame = 0; frame < seconds * kTickRate; ++frame) RunFrame();
  }

  std::shared_ptr<SimulatedNetwork> network = std::make_shared<SimulatedNetwork>(7);
  bool usesUdp = false;
  std::optional<uint16_t> environmentPort;  // as if TOVAKE_PORT were set
  SimulatedDirectory directory;
  // Declared last and therefore destroyed first, so the applications go while the network and
  // directory they were given still exist.
  std::list<Peer> peers;
};

// The parameter becomes `usesUdp`: true leaves out the simulated network, so the peers talk
// through the one their applications have by default.
class EitherNetworkTest : public SessionTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Session, EitherNetworkTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Udp" : "Simulated"; });

TEST_P(EitherNetworkTest, PlayersJoinMoveCallAndLeave) {
  usesUdp = GetParam();
  Peer& host = Join();
  Peer& client = Join();
  ASSERT_THAT(host.GetDiary().lines, ElementsAre("started", "joined 1 ", "joined 2 id2"));
  ASSERT_TRUE(client.HeroOf(host) && client.HeroOf(client));
  EXPECT_EQ(client.HeroOf(host)->name->ToString(), "Zoë ");
  EXPECT_EQ(client.HeroOf(host)->health, 100.0f);

  client.GetDiary().pad.stick = {0, 1};
  Run(1);
  client.GetDiary().pad = {};
  client.In([&] { client.HeroOf(client)->Rpc_Say(1, "hello"); });
  // A client may only speak through its own hero. This call on the host's hero must leave no
  // trace, and the host's diary below indeed lists "2 says hello" alone.
  client.In([&] { client.HeroOf(host)->Rpc_Say(2, "forged"); });
  host.In([&] {
    // The host runs the call at once, with the full 0.12345 and health still at 100. The client
    // hears a rounded 0.123, and hears it together with the state of that tick, in which health is
    // already 40.
    host.HeroOf(host)->Rpc_Announce(3, 0.12345f);
    host.HeroOf(host)->Rpc_Whisper();
    host.HeroOf(host)->health = 40;
  });
  Run(1);
  // A hero walks 5 units a second, and the stick was held for one second. The tolerance of 0.15 is
  // less than two ticks of movement.
  EXPECT_NEAR(host.HeroOf(client)->GetTransform().Position().z, 5, 0.15);
  EXPECT_EQ(host.HeroOf(client)->GetTransform().Position(), client.HeroOf(client)->GetTransform().Position());
  EXPECT_THAT(client.GetDiary().lines, ElementsAre("started", "share 0.123 at health 40", "whisper"));

  client.In([&] { client.runner->Shutdown(); });
  Run(0.2);
  EXPECT_THAT(host.GetDiary().lines, ElementsAre("started", "joined 1 ", "joined 2 id2", "share 0.12345 at health 100",
                                                 "2 says hello", "left 2"));
  EXPECT_EQ(host.In(FindObjectsOfType<Hero>).size(), 1u);
  // Numbers of players who left are not handed out again: 2 is gone, and the newcomer gets 3.
  EXPECT_EQ(Join().runner->LocalPlayer().value, 3);
}

TEST_F(SessionTest, AFailedStartShutsDownAndThenSaysWhy) {
  const auto expectFailure = [&](StartGameArgs args, const std::string& reason) {
    Peer& peer = Add(std::move(args));
    // One second more than the silence timeout, so that even an attempt nobody answers has ended
    // by the time the diary is read.
    Run(kSilenceTimeout + 1);
    EXPECT_THAT(peer.GetDiary().lines, ElementsAre("shutdown " + reason, "failed " + reason));
    // The reference to the runner turns empty once the runner has shut down, so nothing may be
    // called through it after this.
    EXPECT_FALSE(peer.runner);
  };
  // `disableClientSession` keeps a peer that finds no session from hosting one itself; without it
  // the first case would start a game instead of failing with "GameNotFound".
  const StartGameArgs join{.mode = SessionMode::AutoHostOrClient, .sessionName = "match", .disableClientSession = true};
  expectFailure(join, "GameNotFound");
  expectFailure({.mode = SessionMode::Client, .useDirectory = false}, "ConnectionTimeout");

  // The limit is 1 player, and a dedicated server does not count as one, so there is room for a
  // single client.
  Peer& server = Join(SessionMode::Server, 1);
  expectFailure({.mode = SessionMode::Server, .sessionName = "match"}, "GameIdAlreadyExists");
  directory.forgetsTokens = true;
  expectFailure(join, "InvalidAuthentication");
  directory.forgetsTokens = false;

  // The directory now lists a key that the server does not hold. The joiner gets no usable answer,
  // so the failure shows as a timeout; the real key is kept to be put back for the later cases.
  const std::string realKey = std::exchange(directory.hosts["match"].hostKey, KeyToText(KeyPair::Generate().publicKey));
  expectFailure(join, "ConnectionTimeout");
  directory.hosts["match"].hostKey = realKey;

  server.runner->isOpen = false;
  expectFailure(join, "GameClosed");
  server.runner->isOpen = true;
  // Takes the only place. The limit of 7 that `Join` passes along does not matter, since the
  // server's own 1 counts.
  Join();
  expectFailure(join, "GameIsFull");
  EXPECT_EQ(server.runner->ActivePlayers().size(), 1u);
}

TEST_F(SessionTest, WithoutTheDirectoryTheFirstToBindThePortHosts) {
  // Both peers get the same arguments and no directory, so the port decides: the first binds it
  // and hosts, the second finds it taken and connects to it.
  const StartGameArgs args{.mode = SessionMode::AutoHostOrClient, .playerCount = 2, .useDirectory = false};
  Peer& first = Add(args);
  Peer& second = Add(args);
  Run(1);
  EXPECT_TRUE(first.runner->IsServer());
  EXPECT_TRUE(second.HeroOf(first));
}

TEST_F(SessionTest, AHostBindsThePortThatItsEnvironmentGives) {
  environmentPort = 9000;
  Peer& listed = Join(SessionMode::Server);
  EXPECT_EQ(directory.hosts["match"].port, 9000);
  // This peer has 9000 in its environment too, but the directory already lists "match", so it
  // joins as a client.
  EXPECT_TRUE(Join().runner->IsClient());
  EXPECT_EQ(listed.runner->ActivePlayers().size(), 1u);

  environmentPort = 9001;
  // The arguments ask for 8080 while the environment says 9001. The environment wins for the host
  // that binds and for the client that looks for it, which the free port 8080 confirms at the end.
  const StartGameArgs direct{
      .mode = SessionMode::AutoHostOrClient, .playerCount = 2, .port = 8080, .useDirectory = false};
  Peer& host = Add(direct);
  Peer& client = Add(direct);
  Run(1);
  EXPECT_TRUE(host.runner->IsServer());
  EXPECT_TRUE(client.HeroOf(host));
  EXPECT_TRUE(network->Open(8080)) << "nobody took the port that was asked for";
}

TEST(NetworkEndpoint, ReadsThePortFromTheEnvironmentAndSaysWhenItCannot) {
  // "0" is a valid port and differs from no value. An empty text counts as unset and is passed
  // over silently, while trailing letters, a sign or a number above 65535 are reported.
  const std::pair<const char*, std::optional<uint16_t>> cases[] = {
      {"", std::nullopt},      {"9000", 9000},          {"0", 0},
      {"9000x", std::nullopt}, {"70000", std::nullopt}, {"-1", std::nullopt}};
  for (const auto& [text, port] : cases) {
    // A fresh application for each case, because the endpoint takes the variable when it is first
    // asked for, after `setenv`.
    TestApp app(PeerSettings());
    setenv("TOVAKE_PORT", text, 1);
    if (*text && !port)
      app.ExpectError(fmt::format("TOVAKE_PORT is ignored: '{}' is not a number from 0 to 65535", text));
    EXPECT_EQ(app.Get<NetworkEndpoint>().port, port) << text;
  }
  // The environment belongs to the whole process, so a value left here would reach tests that run
  // later.
  unsetenv("TOVAKE_PORT");
}

TEST_F(SessionTest, SilenceIsNoticedOnBothSides) {
  Peer& host = Join();
  Peer& quiet = Join();
  Peer& other = Join();
  quiet.isFrozen = true;
  Run(10);
  EXPECT_THAT(host.GetDiary().lines, Contains("left 2"));
  // The frozen peer never noticed that it was dropped, so its runner can still name the player
  // whose hero must be gone here.
  EXPECT_FALSE(other.HeroOf(quiet));
  host.isFrozen = true;
  Run(10);
  EXPECT_THAT(other.GetDiary().lines, ElementsAre("started", "left 2", "disconnected", "shutdown ConnectionTimeout"));
}

TEST_F(SessionTest, ShutdownInsideATickWaitsForItsEnd) {
  Peer& host = Join();
  Peer& client = Join();
  bool laterHeroTicked = false;
  host.HeroOf(host)->onTick = [&] { host.runner->Shutdown(); };
  // This hero ticks after the one that asks for the shutdown, and must still find the runner
  // running within that same tick.
  host.HeroOf(client)->onTick = [&] { laterHeroTicked = host.runner->IsRunning(); };
  Run(0.2);
  EXPECT_TRUE(laterHeroTicked);
  // "HostClosed" shows that the client was told. Had it only noticed the silence, the reason would
  // be "ConnectionTimeout", and 0.2 seconds would not be enough.
  EXPECT_THAT(client.GetDiary().lines, ElementsAre("started", "disconnected", "shutdown HostClosed"));
  EXPECT_THAT(client.In(FindObjectsOfType<Hero>), IsEmpty());
  EXPECT_THAT(directory.hosts, IsEmpty());
}

// What is switched off is passed over from that moment on, and once switched on again it ticks in its old place.
TEST_F(SessionTest, OnlyWhatIsActiveAndEnabledTicksAndInItsOrder) {
  Peer& host = Join();
  Peer& client = Join();
  Hero& first = *host.HeroOf(host);
  Hero& second = *host.HeroOf(client);
  std::vector<std::string> ticked;
  // Runs one frame and returns a copy of the names in the order they ticked, since the list is
  // cleared for the next frame.
  const auto tick = [&] {
    ticked.clear();
    RunFrame();
    return ticked;
  };
  first.onTick = [&] { ticked.emplace_back("first"); };
  second.onTick = [&] { ticked.emplace_back("second"); };
  ASSERT_THAT(tick(), ElementsAre("first", "second"));

  host.In([&] { first.SetEnabled(false); });
  EXPECT_THAT(tick(), ElementsAre("second"));
  // `first` is switched on while `second` ticks. Its place in this tick has already gone by, so it
  // waits for the next one, where it comes first again.
  second.onTick = [&] {
    ticked.emplace_back("second");
    first.SetEnabled(true);
  };
  EXPECT_THAT(tick(), ElementsAre("second"));
  second.onTick = [&] { ticked.emplace_back("second"); };
  EXPECT_THAT(tick(), ElementsAre("first", "second"));

  // The other way round: `second` is still to come when its object is switched off, so it is
  // passed over within the same tick.
  first.onTick = [&] {
    ticked.emplace_back("first");
    second.GetGameObject().SetActive(false);
  };
  EXPECT_THAT(tick(), ElementsAre("first"));
  // Component and object are switched separately. Activating the object again is not enough while
  // the component is disabled, so `second` stays out until both are on.
  host.In([&] { second.SetEnabled(false); });
  host.In([&] { second.GetGameObject().SetActive(true); });
  first.onTick = [&] { ticked.emplace_back("first"); };
  EXPECT_THAT(tick(), ElementsAre("first"));
  host.In([&] { second.SetEnabled(true); });
  EXPECT_THAT(tick(), ElementsAre("first", "second"));
}

TEST_F(SessionTest, ALoadingPeerGetsSpawnsAndCallsAfterItsScene) {
  Peer& host = Add({.mode = SessionMode::AutoHostOrClient, .sessionName = "match", .playerCount = 2, .scene = 0});
  Run(1);
  Peer& client = Join();
  host.In([&] {
    host.runner->SetActiveScene(1);
    // The calls leave right after the scene change, before the client can have loaded it. They
    // pass a share of 0, which leaves no line in the diaries compared below.
    for (int i = 1; i <= 100; ++i) host.HeroOf(host)->Rpc_Announce(i, 0);
  });
  const Hero& hero = *client.HeroOf(host);
  for (int frame = 0; frame < 60; ++frame) {
    RunFrame();
    // Checked in each frame, because a call that ran too early would no longer show at the end,
    // when the scene is loaded anyway.
    EXPECT_TRUE(hero.announced.empty() || client.app.Get<Scenes>().ActiveName() == "arena");
  }
  EXPECT_EQ(hero.announced, host.HeroOf(host)->announced);
  EXPECT_THAT(client.GetDiary().lines, ElementsAre("started", "scene 0", "Arena starts", "scene 1"));
  EXPECT_THAT(host.GetDiary().lines,
              ElementsAre("started", "joined 1 ", "scene 0", "joined 2 id2", "Arena starts", "scene 1"));
}

TEST_F(SessionTest, APredictedShotNeitherDoublesNorJumpsBack) {
  network->conditions.roundTrip = 0.2;
  Peer& server = Join(SessionMode::Server);
  Peer& shooter = Join();
  Peer& watcher = Join();
  shooter.GetDiary().pad = {.fire = true};
  // One frame is far less than the round trip of 0.2 seconds, so a bullet seen now can only be the
  // shooter's own prediction.
  RunFrame();
  shooter.GetDiary().pad = {};
  ASSERT_EQ(shooter.Bullets().size(), 1u);
  EXPECT_TRUE(shooter.Bullets()[0]->IsPredictedSpawn());

  for (float reached = 0; reached < 10;) {
    RunFrame();
    ASSERT_EQ(shooter.Bullets().size(), 1u);
    const float x = shooter.Bullets()[0]->GetTransform().Position().x;
    // `std::exchange` returns the position of the frame before and stores the new one, so x has to
    // grow in every frame, including the one where the confirmed bullet takes over from the
    // predicted one.
    ASSERT_GT(x, std::exchange(reached, x));
  }
  EXPECT_THAT(shooter.GetDiary().lines, ElementsAre("started", "shot confirmed"));
  EXPECT_EQ(watcher.Bullets().size(), 1u);
  EXPECT_THAT(shooter.HeroOf(shooter)->shotsBeforeChange, ElementsAre(0)) << "rollbacks are not changes";
  EXPECT_TRUE(shooter.HeroOf(shooter)->cooldown->IsRunning());
  EXPECT_FALSE(watcher.HeroOf(shooter)->cooldown->IsRunning()) << "only the owner is sent it";
  EXPECT_THAT(Join().HeroOf(shooter)->shotsBeforeChange, ElementsAre(0)) << "a first value counts as a change";

  // The shooter cannot know yet that it is stunned.
  server.HeroOf(shooter)->isStunned = true;
  // Fire stays pressed for the whole second. The shooter predicts a shot that the server refuses,
  // so the bullet must vanish and `shots` must return to 1, the count left by the first shot.
  shooter.GetDiary().pad = {.fire = true};
  Run(1);
  EXPECT_EQ(shooter.GetDiary().lines.back(), "shot failed");
  EXPECT_THAT(shooter.Bullets(), IsEmpty());
  EXPECT_EQ(shooter.HeroOf(shooter)->shots, 1);
}

TEST_F(SessionTest, OnACleanLinkMovementIsSmoothAndNeedsNoCorrection) {
  network->conditions.roundTrip = 0.1;
  Join(SessionMode::Server);
  Peer& walker = Join();
  Peer& watcher = Join();
  for (int frame = 0; frame < 600; ++frame) {
    walker.GetDiary().pad.stick = {std::sin(frame * 0.1f), 1};
    const float before = watcher.HeroOf(walker)->GetTransform().Position().z;
    RunFrame();
    // The first frames are left out, as the walker's movement has to reach the watcher before its
    // steps are even.
    if (frame > 60) {
      ASSERT_NEAR(watcher.HeroOf(walker)->GetTransform().Position().z - before, 5.0 / 60, 0.01);
    }
  }
  // `Each` also passes on an empty list, so this makes sure that predictions were compared with
  // the server's states at all.
  ASSERT_THAT(walker.GetDiary().corrections, Not(IsEmpty()));
  EXPECT_THAT(walker.GetDiary().corrections, Each(0.0f));
  EXPECT_NEAR(walker.runner->GetPlayerRtt(walker.runner->LocalPlayer()), 0.1, 0.035);
}

// When the states that it is drawn between are lost, a proxy stands at the newest one it has; the next state then
// moves its path on, and what is drawn drifts there rather than leaps.
TEST_F(SessionTest, AProxyThatRanOutOfStatesCatchesUpWithoutALeap) {
  network->conditions = {.roundTrip = 0.1, .loss = 0.2};
  Join(SessionMode::Server);
  Peer& walker = Join();
  Peer& watcher = Join();
  walker.GetDiary().pad.stick = {0, 1};
  Run(1);
  const Hero& proxy = *watcher.HeroOf(walker);
  const auto* transform = proxy.GetComponent<NetworkTransform>();
  constexpr float kPace = 5.0f / kTickRate;
  int stalls = 0;
  float widestStep = 0;
  float widestJump = 0;
  for (int frame = 0; frame < 10 * kTickRate; ++frame) {
    const float before = proxy.GetTransform().Position().z;
    RunFrame();
    const float step = proxy.GetTransform().Position().z - before;
    // A step below half the usual pace counts as a stall, which means the proxy had little or
    // nothing left to move towards.
    if (step < kPace / 2) ++stalls;
    widestStep = std::max(widestStep, step);
    widestJump = std::max(widestJump, transform->DrawnJump());
  }
  ASSERT_GT(stalls, 5) << "the link should have left the proxy without a state to go to";
  EXPECT_LT(widestStep, 2 * kPace);
  EXPECT_GT(widestJump, 0);
  EXPECT_LT(widestJump, kPace);
}

// An input like the one before rides on the confirmations of the states alone; a changed one leaves at once.
TEST_F(SessionTest, AnInputThatStaysAsItWasNeedsFewerMessagesAndNoCorrection) {
  network->conditions.roundTrip = 0.1;
  Join(SessionMode::Server);
  Peer& walker = Join();
  const uint16_t hostPort = directory.hosts.at("match").port;
  // Counts the datagrams sent to the host's port during two seconds of steering. The walker is the
  // only client, so they are all its own; another peer would spoil the count.
  const auto messagesWhile = [&](auto steer) {
    const uint64_t before = network->TrafficOf(hostPort).addressedDatagrams;
    for (int frame = 0; frame < 2 * kTickRate; ++frame) {
      walker.GetDiary().pad.stick = steer(frame);
      RunFrame();
    }
    return network->TrafficOf(hostPort).addressedDatagrams - before;
  };
  const uint64_t steady = messagesWhile([](int) { return Vec2(0, 1); });
  const uint64_t turning = messagesWhile([](int frame) { return Vec2(std::sin(frame * 0.1f), 1); });
  EXPECT_NEAR(steady, 2 * 20, 2) << "one for each state";
  EXPECT_NEAR(turning, 2 * kTickRate / kTicksPerInputMessage, 2);
  ASSERT_THAT(walker.GetDiary().corrections, Not(IsEmpty()));
  EXPECT_THAT(walker.GetDiary().corrections, Each(0.0f));
}

// A client draws others a little in the past; what its own prediction aims at must be where the host has them.
TEST_F(SessionTest, APredictionFindsAProxyWhereItsHostHasIt) {
  network->conditions.roundTrip = 0.1;
  Peer& server = Join(SessionMode::Server);
  Peer& walker = Join();
  Peer& watcher = Join();
  walker.GetDiary().pad.stick = {0, 1};
  std::map<int, Vec3> hostHas;  // after each tick
  server.HeroOf(walker)->onTick = [&] {
    // The hook sees the position before this tick has moved the hero, so it is what the previous
    // tick left behind and is stored under that number.
    hostHas[server.runner->Tick() - 1] = server.HeroOf(walker)->GetTransform().Position();
  };
  struct Sight {
    int tick;
    Vec3 drawn;
    Vec3 guessed;
  };
  std::vector<Sight> sights;
  const Transform& proxy = watcher.HeroOf(walker)->GetTransform();
  watcher.HeroOf(watcher)->onTick = [&] {
    // Ticks that are simulated again after a correction are skipped, which leaves one sight for
    // each new tick.
    if (watcher.runner->IsForward())
      sights.push_back({watcher.runner->Tick(), proxy.Position(), NetworkTransform::SimulatedPositionOf(proxy)});
  };
  Run(1);
  const int teleportTick = server.runner->Tick();
  server.In([&] { server.HeroOf(walker)->GetTransform().SetPosition({50, 0, 0}); });
  Run(1);

  const float startX = hostHas.begin()->second.x;
  int compared = 0;
  for (const Sight& sight : sights) {
    const auto truth = hostHas.find(sight.tick);
    // The first 30 ticks give the movement time to settle. A sight whose tick the host has not
    // reached is skipped too, as a client predicts ahead of it.
    if (sight.tick < sights.front().tick + 30 || truth == hostHas.end()) continue;
    ++compared;
    // The walker steers along z only, so x is either its start or 50. A value between or beyond
    // them would mean that the teleport was taken for speed.
    ASSERT_TRUE(sight.guessed.x == startX || sight.guessed.x == 50) << "a teleport is no motion to carry on";
    if (sight.tick >= teleportTick) continue;
    EXPECT_NEAR(sight.guessed.z, truth->second.z, 0.01) << sight.tick;
    // Half a unit is six ticks of walking at 5 units a second: what is drawn lags well behind,
    // while the guess above is within 0.01.
    EXPECT_GT(truth->second.z - sight.drawn.z, 0.5) << sight.tick;
  }
  // Guards against a loop that skipped nearly everything and so proved nothing.
  EXPECT_GT(compared, 60);
}

TEST_F(SessionTest, MovingATransformBetweenTicksTeleports) {
  Peer& host = Join();
  Peer& client = Join();
  host.GetDiary().pad.stick = {0, 1};
  Run(0.5);
  host.In([&] { host.HeroOf(host)->GetTransform().SetPosition({50, 0, 0}); });
  for (int frame = 0; frame < 30; ++frame) {
    RunFrame();
    const float x = client.HeroOf(host)->GetTransform().Position().x;
    // The host's hero starts at x = 1 and walks along z, so a value between 1 and 50 would be a
    // teleport drawn as a glide.
    ASSERT_TRUE(x == 1 || x == 50) << x;
  }
  EXPECT_EQ(client.HeroOf(host)->GetTransform().Position().x, 50);
}

TEST_F(SessionTest, AProxyTicksAtTheShownTickAndFollowsTheHostsAnimator) {
  Peer& server = Join(SessionMode::Server);
  Peer& client = Join();
  Animator& animator = *server.In([&] { return server.runner->Spawn(*LoadAsset<GameObject>("templates/beacon")); })
                            ->GetComponent<Animator>();
  animator.SetInteger("state", 10);
  Run(1);
  const Beacon& proxy = *client.In(FindObjectOfType<Beacon>);
  // Ticks from 5 to 9 would make 9 - 5 + 1 = 5 entries; a lone gap or repeat breaks the equation.
  EXPECT_EQ(std::ssize(proxy.ticks), proxy.ticks.back() - proxy.ticks.front() + 1);
  EXPECT_LT(proxy.ticks.back(), server.runner->Tick());
  EXPECT_EQ(proxy.flashes, 0);

  Animator& shown = *proxy.GetComponent<Animator>();
  EXPECT_EQ(shown.GetInteger("state"), 10);
  shown.SetInteger("state", 0);
  Run(0.5);
  EXPECT_EQ(shown.GetInteger("state"), 0) << "it may finish an animation by itself";
  while (!IsSnapshotTick(server.runner->Tick())) RunFrame();
  // Starting from a snapshot tick, the 0 lasts for one tick only and falls between two snapshots
  // that both hold 10. The proxy, left at 0 above, must still be set to 10 again.
  for (const int state : {0, 10, 10, 10}) {
    animator.SetInteger("state", state);
    RunFrame();
  }
  EXPECT_EQ(shown.GetInteger("state"), 10) << "the same attack again, between two states";
}

TEST_F(SessionTest, AMissingInputIsRepeatedOnlyBriefly) {
  Peer& server = Join(SessionMode::Server);
  Peer& client = Join();
  client.GetDiary().pad.stick = {0, 1};
  Run(1);
  client.isFrozen = true;
  const float predicted = client.HeroOf(client)->GetTransform().Position().z;
  Run(2);
  const float overshoot = server.HeroOf(client)->GetTransform().Position().z - predicted;
  // At 5 units a second the bounds allow roughly 4 to 14 ticks of repeated input past the
  // predicted place. Repeating it for the whole two seconds would carry the hero nearly 10 units.
  EXPECT_GT(overshoot, 0.3f);
  EXPECT_LT(overshoot, 1.2f);
}

TEST_F(SessionTest, SixClientsEndEqualAfterFiveMinutesOnABadLink) {
  network->conditions = {.roundTrip = 0.2, .jitter = 0.05, .loss = 0.2, .duplicates = 0.1};
  Peer& host = Join();
  // Six clients and the host fill the 7 places that `Join` asks for.
  for (int i = 0; i < 6; ++i) Join();
  Run(2);

  Random random(1);
  // Two numbers a second for five minutes make 600, and each round below runs for half a second.
  std::vector<int> numbers(5 * 60 * 2);
  std::iota(numbers.begin(), numbers.end(), 0);
  for (const int number : numbers) {
    for (Peer& peer : peers) {
      // Braces evaluate from left to right, so the seeded generator yields the same stick and
      // button on every run.
      peer.GetDiary().pad = {random.InsideUnitCircle(), random.Value() < 0.5f};
      peer.In([&] { peer.HeroOf(peer)->Rpc_Say(number, ""); });
    }
    host.In([&] { host.HeroOf(host)->Rpc_Announce(number, 0); });
    Run(0.5);
    for (Bullet* bullet : host.Bullets()) ASSERT_EQ(bullet->uses, 1) << "state is reset for each life";
  }
  for (Peer& peer : peers) peer.GetDiary().pad = {};
  // With the pads released, this leaves time for lost calls to be sent again, for the last states
  // to arrive and for the bullets to end.
  Run(4);

  for (Peer& peer : peers) {
    // Equal lists mean that each call arrived once and in order, although the link loses, delays
    // and duplicates datagrams.
    EXPECT_EQ(host.HeroOf(peer)->said, numbers);
    EXPECT_EQ(peer.HeroOf(host)->announced, numbers);
    EXPECT_THAT(peer.Bullets(), IsEmpty());
    EXPECT_LT(peer.In(SceneRoots).size(), 40u) << "bullets are reused";
    for (Peer& owner : peers) {
      EXPECT_EQ(peer.HeroOf(owner)->shots.Get(), host.HeroOf(owner)->shots.Get());
      EXPECT_EQ(peer.HeroOf(owner)->GetTransform().Position(), host.HeroOf(owner)->GetTransform().Position());
    }
  }
}

TEST_F(SessionTest, AValueCannotBeUsedBeforeTheSpawn) {
  Peer& peer = Add({});
  const Application::Scope scope(peer.app);
  // Instantiated directly and not through the runner's `Spawn`, so `Spawned()` has not been called
  // and the networked value has to refuse access.
  const Hero& hero = Instantiate(*LoadAsset<Hero>("templates/hero"));
  EXPECT_THAT([&] { hero.shots.Get(); },
              testing::ThrowsMessage<std::logic_error>("Error when accessing Hero.shots. Networked properties can only "
                                                       "be accessed when Spawned() has been called."));
}

}  // namespace
}  // namespace tovake::test
