/*
 * Checks how copies of a prefab are handed out, taken back and counted, with and without a pool in
 * the scene. The tests share one prefab that recycles itself after a second or when it is
 * disabled, and the pool starts with two copies of it. Copies move between the spawned and the
 * pooled count, and their parent, position and scale are checked along the way.
 */
#include "framework/core/components/life_cycle.h"
#include "framework/core/pooling/object_pool.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// Notes where its object stood as it went out.
class GoingOut : public Component {
 public:
  Ref<Transform> parent;
  Vec3 position;

 private:
  // Reads the transform during the callback, which shows what recycling had already done by then.
  void OnDisable() override {
    parent = GetTransform().Parent();
    position = GetTransform().Position();
  }
};
REGISTER_TYPE(GoingOut);

class Pooling : public EngineTest {
 protected:
  Pooling() {
    // The file has to be added before the asset is loaded from it. The scale of 2 serves to show
    // whether a reused copy is reset.
    app.AddFile("templates/spark", "scale: 2\ncomponents: {AutoRecycle: {duration: 1, recycleOnDisable: true}}");
    spark = LoadAsset<GameObject>("templates/spark");
  }
  // Kept out of the constructor because one test needs a scene without a pool.
  GameObject& AddPool() {
    return app.Spawn("components: {ObjectPool: {startupPools: [{size: 2, prefab: templates/spark}]}}");
  }

  GameObject* spark = nullptr;
};

TEST_F(Pooling, WithoutAPoolRecyclingDestroys) {
  const Ref<GameObject> copy = ObjectPool::Spawn(spark);
  // Without a pool the copy is a plain instance that is not counted, so its recycling after one
  // second destroys it.
  EXPECT_FALSE(ObjectPool::IsSpawned(*copy));
  app.RunFor(1.1);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(ObjectPool::Spawn(nullptr));
}

TEST_F(Pooling, ReusesFirstInFirstOutAndGrowsOnDemand) {
  AddPool();
  EXPECT_EQ(ObjectPool::CountPooled(*spark), 2);
  // The pool holds two, so the third call has to make a new copy.
  GameObject* copies[] = {ObjectPool::Spawn(spark), ObjectPool::Spawn(spark), ObjectPool::Spawn(spark)};
  EXPECT_EQ(ObjectPool::CountSpawned(*spark), 3);

  copies[2]->GetTransform().SetLocalScale(Vec3(9));
  ObjectPool::Recycle(*copies[2]);
  ObjectPool::Recycle(*copies[0]);
  EXPECT_FALSE(copies[2]->IsActiveSelf());
  // Copy 2 went back before copy 0, so it comes out first. The scale of 9 set above is gone; the
  // prefab's 2 is restored.
  EXPECT_EQ(ObjectPool::Spawn(spark, Vec3(1, 2, 3)), copies[2]);
  EXPECT_TRUE(copies[2]->IsActiveInHierarchy());
  EXPECT_EQ(copies[2]->GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(copies[2]->GetTransform().LocalScale(), Vec3(2));
}

TEST_F(Pooling, ARecycledCopyGoesUnderThePoolWhereItStoodAndThenOut) {
  const GameObject& pool = AddPool();
  GameObject& holder = app.Spawn("position: [5, 0, 0]");
  GameObject& copy = *ObjectPool::Spawn(spark, &holder.GetTransform(), Vec3(1, 0, 0));
  const GoingOut& goingOut = copy.AddComponent<GoingOut>();
  ObjectPool::Recycle(copy);
  EXPECT_EQ(goingOut.parent, &pool.GetTransform());
  // The holder is at 5 and the copy 1 further, so it stands at 6 in the world. Moving it under the
  // pool keeps that place, and it happens before the copy is disabled.
  EXPECT_EQ(goingOut.position, Vec3(6, 0, 0));
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(6, 0, 0));
}

TEST_F(Pooling, ForgetsCopiesThatWereDestroyed) {
  AddPool();
  // One copy is destroyed while in use, the other while waiting in the pool, so neither list may
  // keep a dead entry.
  Destroy(*ObjectPool::Spawn(spark));
  Destroy(*ObjectPool::GetPooled(*spark).front());
  app.RunFrames(1);
  ObjectPool::RecycleAll();
  EXPECT_EQ(ObjectPool::CountAllPooled(), 0);
  // With nothing left to reuse, the pool makes a new copy.
  EXPECT_TRUE(ObjectPool::Spawn(spark)->IsActiveInHierarchy());
}

TEST_F(Pooling, ACopyHiddenWithItsParentIsRecycledWhenTheParentReturns) {
  AddPool();
  GameObject& holder = app.Spawn(R"(
position: [5, 0, 0]
components: {PrefabSpawner: {prefab: templates/spark, setParent: true, parent: ., dontSpawnWhenDisabled: true}}
)");
  PrefabSpawner& spawner = *holder.GetComponent<PrefabSpawner>();
  EXPECT_EQ(spawner.Spawn()->GetTransform().Position(), Vec3(5, 0, 0));
  // Hiding the holder disables the copy below it, which calls for a recycle. Once the holder is
  // active again the copy has left it and the pool is back at two.
  holder.SetActive(false);
  // A spawner that is switched off gives null instead of a copy.
  EXPECT_FALSE(spawner.Spawn());
  holder.SetActive(true);
  EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
  EXPECT_EQ(ObjectPool::CountPooled(*spark), 2);
}

TEST_F(Pooling, AListOfCopiesGrowsAndShrinksToACount) {
  Transform& holder = GameObject::Create("Holder").GetTransform();
  std::vector<Ref<AutoRecycle>> copies;
  for (const int count : {3, 1}) {
    PrefabCreationHelper::FillElementsList(*spark->GetComponent<AutoRecycle>(), copies, count, &holder);
    // Lets the surplus copies leave the holder before they are counted; one frame is too short for
    // a copy's own timer to run out.
    app.RunFrames(1);
    EXPECT_EQ(std::ssize(copies), count);
    EXPECT_EQ(holder.ChildCount(), count);
  }
}

}  // namespace
}  // namespace tovake
