/*
 * Checks the three ways in which a component is called back: events, timers and routines. One
 * listener writes what reaches it into a string, so a single comparison covers both the number of
 * calls and their order. The tests advance frames by hand and look at how the callbacks end: by
 * being cancelled, or with their owner, its lease or its object's activity.
 */
#include "platform/scene/timers.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class Listener : public Component {
 public:
  void Hear(int number) { heard += std::to_string(number); }
  void Nod() { heard += "."; }

  Routine Count(int from, int to) {
    for (int number = from; number <= to; ++number) {
      Hear(number);
      co_await NextFrame();
    }
  }
  // Each child routine is waited for in turn, and the exception leaves the parent once both have
  // ended.
  Routine CountTwice() {
    co_await Count(1, 2);
    co_await Count(3, 4);
    throw std::runtime_error("lost count");
  }
  // Deactivating the object stops this routine too, but the code runs on to its next co_await, so
  // the first Nod is heard and the second is not.
  Routine HideSelf() {
    GetGameObject().SetActive(false);
    Nod();
    co_await NextFrame();
    Nod();
  }

  std::string heard;
};

class Callbacks : public EngineTest {
 protected:
  Listener& listener = GameObject::Create("Listener").AddComponent<Listener>();
  Event<int> event;
};

TEST_F(Callbacks, AnEventIsRaisedOverASnapshot) {
  event.Subscribe(listener, [&] {
    event.Unsubscribe(&listener, &Listener::Hear);
    event.Subscribe(&listener, &Listener::Nod);
  });
  event.Subscribe(&listener, &Listener::Hear);
  event.Raise(1);
  event.Raise(2);
  // The first raise still calls Hear, although it was unsubscribed during that raise, and does not
  // yet call Nod. The second raise finds Nod in its snapshot.
  EXPECT_EQ(listener.heard, "1.");
}

TEST_F(Callbacks, TheyEndWithTheirOwnerOrItsLease) {
  std::string calls;
  // Small letters come from the event and capitals from timers, so the string tells which of the
  // two outlived a lease.
  const auto takeOn = [&](char name) {
    event.Subscribe(listener, [&, name] { calls += name; });
    StartTimer(listener, 0.01f, [&, name] { calls += static_cast<char>(std::toupper(name)); });
  };
  takeOn('a');
  listener.BeginLease();
  takeOn('b');
  listener.EndLease();
  listener.BeginLease();
  takeOn('c');
  event.Raise(0);
  app.RunFrames(1);
  // What was taken on before a lease outlasts it, so a remains; b ended with its lease, and c
  // belongs to the one still running.
  EXPECT_EQ(calls, "acAC");

  StartTimer(listener, 1, [&] { calls += '!'; });
  Destroy(listener);
  app.RunFor(2);
  event.Raise(0);
  EXPECT_EQ(calls, "acAC");
  EXPECT_EQ(event.CountSubscribers(), 0u);
}

TEST_F(Callbacks, TimersFireInOrderOnTheirOwnClock) {
  app.clock.timeScale = 0;
  // These two stand still while the time scale is 0. They then come due in the same frame and fire
  // by due time, not by the order in which they were started.
  StartTimer(listener, 0.012f, [&] { listener.Hear(3); });
  StartTimer(listener, 0.01f, [&] { listener.Hear(2); });
  StartTimer(listener, 0.5f, [&] { listener.Hear(1); }, TimeMode::Unscaled);
  StartTimer(listener, 0, [&] { listener.Nod(); }).Cancel();
  app.RunFrames(29);
  EXPECT_EQ(listener.heard, "");
  app.RunFrames(1);
  app.clock.timeScale = 1;
  app.RunFrames(1);
  EXPECT_EQ(listener.heard, "123");
}

TEST_F(Callbacks, ARoutineStartsAtOnceAndGoesOnInTheFrameItsChildEnds) {
  const RoutineHandle routine = listener.StartRoutine(listener.CountTwice());
  EXPECT_EQ(listener.heard, "1");
  app.RunFrames(2);
  EXPECT_EQ(listener.heard, "123");

  app.ExpectError("Listener/Listener: lost count");
  app.RunFrames(2);
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Callbacks, RoutinesStopWhenTheirObjectIsDeactivatedEvenFromInside) {
  listener.StartRoutine(listener.Count(1, 9));
  listener.StartRoutine(listener.HideSelf());
  // Activating the object again does not revive the routines that stopped with it.
  listener.GetGameObject().SetActive(true);
  app.RunFrames(3);
  EXPECT_EQ(listener.heard, "1.");
}

}  // namespace
}  // namespace tovake
