/*
 * Takes game objects through creation, activation, frames, copying, scene loads and destruction,
 * and checks which hooks run and in which order. Components write lines such as "r.Awake" to a
 * shared journal that the fixture clears before each test; tests clear it again to look at one
 * phase alone. Creation and activation run their hooks inside the call, while Destroy and
 * LoadScene take effect during engine.Step(). A test that looks too early therefore sees the old
 * state, and several tests check just that.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "tests/engine/support/Recorder.h"
#include "tests/engine/support/Recorder.inl"

namespace engine {
namespace {

using enginetest::EarlyRecorder;
using enginetest::Journal;
using enginetest::Recorder;
using Lines = std::vector<std::string>;

// Reads the parent's name and its own field in Awake, as game code does in its creation hook.
class Probe : public Behaviour {
  VESTREL_OBJECT(Probe, Behaviour)
 public:
  int hp = 0;
  Ref<Transform> aim;
  Ref<GameObject> outside;
  std::string seenParent;
  // Starts at -1, which differs from both the default hp and the 1200 of the template, so an Awake
  // that did not run would show.
  int seenHp = -1;
  Vector3 seenPosition;
  void Awake() override {
    // A root has no parent transform to ask for a name, so it records an empty string.
    seenParent = transform()->parent() ? transform()->parent()->gameObject()->name() : "";
    seenHp = hp;
    seenPosition = transform()->position();
    Journal().push_back("Probe.Awake");
  }
  void OnEnable() override { Journal().push_back("Probe.OnEnable"); }
};
// The Instantiate test expects these three fields on the copy. The seen fields are not registered;
// Awake fills them in on the copy itself.
VESTREL_TYPE(Probe) {
  type.Field("hp", &Probe::hp);
  type.Field("aim", &Probe::aim);
  type.Field("outside", &Probe::outside);
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal outlives the fixture, so lines from an earlier test, including its engine's
  // teardown, could otherwise end up in this one.
  void SetUp() override { Journal().clear(); }
  testing::TestEngine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartWaitsForTheNextFrame) {
  Recorder* r = GameObject::Create("A")->AddComponent<Recorder>();
  r->only = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"};
  // AddComponent on an active object runs Awake and OnEnable before it returns. Start is missing
  // here because it waits for the next frame.
  EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable"}));
  Journal().clear();
  engine.Step();
  EXPECT_EQ(Journal(), (Lines{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  Journal().clear();
  Time::SetTimeScale(0);
  engine.Step();
  EXPECT_EQ(Journal(), (Lines{"r.Update", "r.LateUpdate"})) << "no fixed step at time scale 0";
}

TEST_F(LifecycleTest, DisableAndDeactivateRunTheirHooksOnce) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = parent->CreateChild("C");
  Recorder* r = child->AddComponent<Recorder>();
  engine.Step();
  Journal().clear();
  r->SetEnabled(false);
  r->SetEnabled(false);
  parent->SetActive(false);  // already disabled: no second OnDisable
  r->SetEnabled(true);       // on an inactive object: nothing yet
  EXPECT_EQ(Journal(), (Lines{"r.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // OnEnable needs an enabled component on an object that is active up through its parents. The
  // component was enabled while the parent was inactive, so the hook runs only now.
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"r.OnDisable", "r.OnEnable"})) << "re-activation reruns OnEnable";
}

TEST_F(LifecycleTest, AnInactiveObjectAwakesWhenFirstActivated) {
  auto* go = GameObject::Create("Late");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());
  // Awake was held back while the object was inactive. It now runs inside SetActive, followed by
  // OnEnable.
  go->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsRemapsInnerRefsAndRunsHooksWithParentSet) {
  std::unique_ptr<GameObject> outsider = GameObject::CreateTemplate("Outsider");
  std::unique_ptr<GameObject> unit = GameObject::CreateTemplate("Unit");
  GameObject* muzzle = unit->CreateChild("Muzzle");
  muzzle->transform()->SetLocalPosition({1, 0, 0});
  Probe* probe = unit->AddComponent<Probe>();
  probe->hp = 1200;
  // One reference points into the tree that will be copied, the next one at an object outside it.
  // The copy must treat them differently.
  probe->aim = Ref<Transform>(muzzle->transform());
  probe->outside = Ref<GameObject>(outsider.get());
  EXPECT_TRUE(Journal().empty()) << "templates run no hooks";
  EXPECT_GT(unit->GetInstanceID(), 0) << "template objects carry asset ids";

  GameObject* side = GameObject::Create("MyUnits");
  // The parent sits away from the origin, so a position wrongly taken as local would show: the
  // copy would end up at (22, 3, 0) instead of (12, 3, 0).
  side->transform()->SetPosition({10, 0, 0});
  GameObject* copy =
      Instantiate(*unit, Vector3{12, 3, 0}, Quaternion::identity(), side->transform());
  EXPECT_EQ(Journal(), (Lines{"Probe.Awake", "Probe.OnEnable"})) << "synchronous, before return";
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Unit(Clone)");
  EXPECT_EQ(copy->FindChild("Muzzle")->name(), "Muzzle") << "only the root is renamed";
  EXPECT_LT(copy->GetInstanceID(), 0);

  Probe* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->seenParent, "MyUnits");
  EXPECT_EQ(p->seenHp, 1200);
  // Awake already saw the final world position, so name, fields, parent and pose must all be set
  // before the hooks run.
  EXPECT_EQ(p->seenPosition, (Vector3{12, 3, 0}));
  EXPECT_EQ(p->aim.Get(), copy->FindChild("Muzzle")->transform()) << "inner reference remapped";
  EXPECT_EQ(p->outside.Get(), outsider.get()) << "outer reference kept";
  // The muzzle keeps its local offset of (1, 0, 0), which puts it at 12 + 1 = 13 under the copied
  // root.
  EXPECT_EQ(copy->FindChild("Muzzle")->transform()->position(), (Vector3{13, 3, 0}));
  EXPECT_EQ(probe->aim.Get(), muzzle->transform()) << "the template is untouched";
}

TEST_F(LifecycleTest, TemplatesAreMutableAndLaterCopiesCarryTheChanges) {
  std::unique_ptr<GameObject> tpl = GameObject::CreateTemplate("Bar");
  GameObject* first = Instantiate(*tpl);
  // This copy was made before the template changed and does not follow it. Only the second copy
  // below gets the component.
  EXPECT_EQ(first->GetComponent<Recorder>(), nullptr);
  Recorder* added = tpl->AddComponent<Recorder>();
  added->label = "bar";
  added->value = 7;
  GameObject* second = Instantiate(*tpl);
  ASSERT_NE(second->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(second->GetComponent<Recorder>()->value, 7);
  // Adding the component to the template logged nothing, so both lines come from the second copy.
  EXPECT_EQ(Journal(), (Lines{"bar.Awake", "bar.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveCopiesRunNoHooksUntilShownAndPoolsReuseThem) {
  std::unique_ptr<GameObject> tpl = GameObject::CreateTemplate("Number");
  tpl->AddComponent<Recorder>()->only = {"Awake", "OnEnable", "OnDisable"};
  GameObject* pool = GameObject::Create("Pool");
  std::vector<GameObject*> items;
  for (int i = 0; i < 3; ++i) {
    GameObject* item = Instantiate(*tpl, pool->transform());
    // The copy is made active, so its Awake and OnEnable have already run by now and this call
    // adds OnDisable. The journal is cleared after the loop to drop these lines.
    item->SetActive(false);
    items.push_back(item);
  }
  EXPECT_EQ(pool->transform()->childCount(), 3);
  Journal().clear();
  items[1]->SetActive(true);
  items[1]->SetActive(false);
  items[1]->SetActive(true);
  // Awake passes the filter but does not appear: it ran when the copy was made, and showing the
  // object again repeats OnEnable alone.
  EXPECT_EQ(Journal(), (Lines{"r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheFlushAndRunsOnDestroyOnce) {
  GameObject* parent = GameObject::Create("Parent");
  Recorder* pr = parent->AddComponent<Recorder>();
  pr->label = "parent";
  Recorder* cr = parent->CreateChild("Child")->AddComponent<Recorder>();
  cr->label = "child";
  engine.Step();
  // A Ref turns false once its object is gone. After the flush the raw pointers must not be used,
  // so the later checks go through this one.
  Ref<GameObject> ref(parent);
  Journal().clear();
  pr->only = cr->only = {"Update", "OnDisable", "OnDestroy"};

  Destroy(parent);
  // Asking twice must not run the hooks twice; the journal below holds one OnDisable and one
  // OnDestroy for each recorder.
  Destroy(parent);
  EXPECT_TRUE(ref) << "still exists until the flush";
  EXPECT_TRUE(parent->pendingDestroy());
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Journal(),
            (Lines{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}))
      << "no Update after Destroy, children first";
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("Go");
  Recorder* r = go->AddComponent<Recorder>();
  Destroy(r);
  engine.Step();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
  LogCapture log;
  // An object cannot lose its transform. The request is refused with a log line.
  Destroy(go->transform());
  engine.Step();
  EXPECT_TRUE(log.Contains("cannot be destroyed"));
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  GameObject* go = GameObject::Create("Effect");
  Ref<GameObject> ref(go);
  Destroy(go, 0.1f);
  Time::SetTimeScale(0);
  engine.StepFrames(20);
  // At time scale 0 the twenty frames used up none of the delay. Even four frames at scale 1 do
  // not finish it; the fifth does.
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1);
  engine.StepFrames(4);
  EXPECT_TRUE(ref);
  engine.Step();
  EXPECT_FALSE(ref);
}

// Creates a new object while its own is being destroyed. In the scene load test this happens
// during the teardown of the old scene, and the new object must not slip into the next one.
class Spawner : public Behaviour {
  VESTREL_OBJECT(Spawner, Behaviour)
 public:
  void OnDestroy() override {
    GameObject::Create("SpawnedDuringTeardown")->AddComponent<Recorder>();
  }
};
VESTREL_TYPE(Spawner) {}

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeAndOnEnableBeforeAnyStartInPriorityOrder) {
  // The builder runs during the load, and hooks wait until it has returned: "built" comes before
  // the first Awake, whereas AddComponent outside a load runs Awake at once.
  SceneManager::RegisterScene("Battle", [](Scene&) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    a->label = "a";
    auto* b = GameObject::Create("B")->AddComponent<EarlyRecorder>();
    b->label = "b";
    auto* c = GameObject::Create("C")->AddComponent<Recorder>();
    c->label = "c";
    for (Recorder* r : {a, static_cast<Recorder*>(b), c}) r->only = {"Awake", "OnEnable", "Start"};
    Journal().push_back("built");
    return Ok();
  });
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](Scene& s) { loaded.push_back(s.name()); });
  SceneManager::LoadScene("Battle");
  EXPECT_TRUE(Journal().empty()) << "loads happen at the end of the frame";
  engine.Step();
  // Awake and OnEnable go object by object in the order of creation. The priority of EarlyRecorder
  // does not move b forward here.
  EXPECT_EQ(Journal(), (Lines{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                              "c.OnEnable"}));
  EXPECT_EQ(loaded, (Lines{"Battle"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "Battle");
  Journal().clear();
  engine.Step();
  // Start does follow the priority: b comes first although it was created second, while a and c
  // keep their order of creation.
  EXPECT_EQ(Journal(), (Lines{"b.Start", "a.Start", "c.Start"}));
}

// A scene's fixed steps fall on the same frames of it whatever the scene before left half done:
// a battle replays alike from its seed however long the client ran before it.
TEST_F(LifecycleTest, ASceneLoadStartsTheFixedStepsAfresh) {
  SceneManager::RegisterScene("Battle", [](Scene&) { return Ok(); });
  Recorder* r = GameObject::Create("Steps")->AddComponent<Recorder>();
  r->only = {"FixedUpdate"};
  // The counting object has to live through the loads in the loop below.
  DontDestroyOnLoad(r->gameObject());
  // Runs the given number of frames of 0.015 s and returns how many fixed steps were logged in
  // them.
  auto fixedStepsOverFrames = [&](int frames) {
    Journal().clear();
    for (int i = 0; i < frames; ++i) engine.Step(0.015f);
    return Journal().size();
  };
  fixedStepsOverFrames(1);  // the object's start
  for (int before : {0, 1, 2, 3}) {
    fixedStepsOverFrames(before);  // 0.015 s to 0.06 s of a fixed step of 0.02 s left over
    ASSERT_TRUE(SceneManager::LoadSceneNow("Battle").ok());
    EXPECT_EQ(fixedStepsOverFrames(1), 0u) << before << " frames before the load";
    // Counted from zero, the first frame reaches 0.015 s and takes no step. The second reaches
    // 0.030 s, takes one and keeps 0.010 s; the third reaches 0.025 s and takes another. With
    // 0.015 s carried over from before the load, the first frame would already take a step.
    EXPECT_EQ(fixedStepsOverFrames(2), 2u) << before << " frames before the load";
  }
}

TEST_F(LifecycleTest, PersistentObjectsSurviveLoadsAndAreFoundFirstByName) {
  SceneManager::RegisterScene("Lobby", [](Scene&) {
    // Shares its name with the persistent object, so the lookup after the load has two candidates.
    GameObject::Create("DataHolder")->SetTag("scene");
    return Ok();
  });
  GameObject* holder = GameObject::Create("DataHolder");
  holder->AddComponent<Recorder>()->only = {"OnDestroy"};
  DontDestroyOnLoad(holder);
  // Marking an object a second time must change nothing.
  DontDestroyOnLoad(holder);
  GameObject* doomed = GameObject::Create("Old");
  doomed->AddComponent<Spawner>();
  Ref<GameObject> doomedRef(doomed);
  Journal().clear();

  // LoadSceneNow finishes the load before it returns, so the results can be checked without a
  // step.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby").ok());
  EXPECT_FALSE(doomedRef);
  EXPECT_TRUE(Journal().empty()) << "the persistent object was not destroyed: "
                                 << ::testing::PrintToString(Journal());
  EXPECT_EQ(GameObject::Find("DataHolder"), holder);
  EXPECT_EQ(GameObject::Find("SpawnedDuringTeardown"), nullptr) << "dropped with the old scene";
  // The one root is the scene's own DataHolder. The persistent object is not counted among the
  // scene's roots.
  EXPECT_EQ(SceneManager::GetActiveScene()->rootObjects().size(), 1u);

  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  // LoadScene only queues the request, so the unknown name is reported during this step.
  engine.Step();
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_EQ(SceneManager::activeSceneName(), "Lobby") << "an unknown name keeps the scene";
}

TEST_F(LifecycleTest, LookupsByNamePathTypeChildrenAndParents) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = canvas->CreateChild("Panel");
  GameObject* ok = panel->CreateChild("OkButton");
  Recorder* deep = ok->AddComponent<Recorder>();
  EarlyRecorder* early = panel->AddComponent<EarlyRecorder>();
  GameObject* hidden = canvas->CreateChild("Hidden");
  Recorder* hiddenRecorder = hidden->AddComponent<Recorder>();
  hidden->SetActive(false);

  EXPECT_EQ(GameObject::Find("Canvas/Panel/OkButton"), ok);
  EXPECT_EQ(GameObject::Find("OkButton"), ok);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "only active objects are found";
  // Searching from a transform finds inactive children too, unlike GameObject::Find above.
  EXPECT_EQ(canvas->transform()->Find("Hidden")->gameObject(), hidden);
  // Each ".." climbs one level: from OkButton to Panel, then to Canvas.
  EXPECT_EQ(ok->transform()->Find("../..")->gameObject(), canvas);
  // Panel is reached before its child OkButton, so its EarlyRecorder wins over the plain Recorder
  // further down.
  EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), early) << "depth first, subclasses match";
  EXPECT_EQ(ok->GetComponentInParent<EarlyRecorder>(), early);
  EXPECT_EQ(canvas->GetComponentsInChildren<Recorder>().size(), 2u);
  // Passing true also counts the recorder on the inactive object, which makes three instead of
  // two.
  EXPECT_EQ(canvas->GetComponentsInChildren<Recorder>(true).size(), 3u);
  EXPECT_EQ(FindObjectOfType<EarlyRecorder>(), early);
  EXPECT_EQ(canvas->transform()->GetChild(1)->gameObject(), hidden);
  (void)deep;
  (void)hiddenRecorder;
}

TEST_F(LifecycleTest, AddComponentByTypeName) {
  GameObject* go = GameObject::Create("Go");
  EXPECT_NE(dynamic_cast<Recorder*>(go->AddComponent("Recorder")), nullptr);
  LogCapture log;
  // An unknown name and a name that is not a component type both give null instead of an object.
  EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
  EXPECT_EQ(go->AddComponent("GameObject"), nullptr) << "not a component";
}

}  // namespace
}  // namespace engine
