// Objects, behaviours and scenes: lifecycle order, handles, destroys, messages, loads, statics.
#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/statics.h"
#include "platform/services/log.h"

using namespace cubi;

namespace {

// Tests drive a World in small fixed frame steps and check what its objects, handles, scenes and
// resources do. Behaviour calls and messages are observed through this shared log: each Recorder
// appends its tag and the call's name, and a test compares the whole list, so order counts as well
// as content. Adding a Recorder can log at once, which is why tests clear the log before the step
// they mean to check. The last test needs no World and works on registered static variables.
std::vector<std::string> g_events;

class Recorder : public Behaviour {
  public:
    // The handlers capture this, so they are valid only while this Recorder stays alive at the
    // same address.
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {
        OnMessage("Ping", [this] { g_events.push_back(tag_ + ":Ping"); });
        OnMessageInt("Add", [this](int v) { g_events.push_back(tag_ + ":Add" + std::to_string(v)); });
        OnMessageText("Say", [this](const std::string& s) { g_events.push_back(tag_ + ":Say" + s); });
    }
    void Awake() override { g_events.push_back(tag_ + ":Awake"); }
    void Start() override { g_events.push_back(tag_ + ":Start"); }
    void Update() override { g_events.push_back(tag_ + ":Update"); }
    void LateUpdate() override { g_events.push_back(tag_ + ":Late"); }
    void OnGUI() override { g_events.push_back(tag_ + ":GUI"); }

  private:
    std::string tag_;
};

// Adds a new behaviour to another object from its own Update, once.
class Spawner : public Behaviour {
  public:
    void Update() override {
        // Without this guard every frame would add another Recorder, and the second frame of the
        // test would log an extra L:Awake.
        if (done_) return;
        done_ = true;
        CreateObject("late")->Add<Recorder>("L");
    }

  private:
    bool done_ = false;
};

class WorldTest : public ::testing::Test {
  protected:
    // The log is global and outlives the fixture, while world is built anew for each test.
    void SetUp() override { g_events.clear(); }
    World world;
};

}  // namespace

TEST_F(WorldTest, LifecycleOrderWithinAFrame) {
    Object* a = world.Create("a");
    a->Add<Recorder>("A");
    // Awake runs inside Add, before any frame; the other calls wait for RunFrame.
    EXPECT_EQ(g_events, std::vector<std::string>{"A:Awake"});
    g_events.clear();
    world.RunFrame(0.016f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A:Start", "A:Update", "A:Late", "A:GUI"}));
}

TEST_F(WorldTest, BehaviourAddedDuringAFrameFirstRunsNextFrame) {
    world.Create("s")->Add<Spawner>();
    world.RunFrame(0.016f);
    // The Recorder is added in the middle of the frame's updates, yet even the later Late and GUI
    // steps pass it by. Only Awake, which runs on adding, is logged.
    EXPECT_EQ(g_events, std::vector<std::string>{"L:Awake"});
    g_events.clear();
    world.RunFrame(0.016f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"L:Start", "L:Update", "L:Late", "L:GUI"}));
}

TEST_F(WorldTest, InactiveObjectsStartOnlyOnceActivated) {
    Object* parent = world.Create("parent");
    parent->SetActive(false);
    Object* child = world.Create("child", parent);
    child->Add<Recorder>("C");
    // Drops whatever adding under an inactive parent logged, so this test makes no claim about
    // Awake there.
    g_events.clear();
    world.RunFrame(0.016f);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    world.RunFrame(0.016f);
    // Start being first also means that activation does not log an Awake ahead of it.
    EXPECT_EQ(g_events.front(), "C:Start");
}

TEST_F(WorldTest, DeferredDestroyKeepsObjectUntilEndOfFrameThenHandlesReadNull) {
    Object* a = world.Create("a");
    ObjectRef ref = a;
    world.Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.RunFrame(0.016f);
    EXPECT_FALSE(ref);
    // The slot is reused with a new generation: the old handle stays null.
    Object* b = world.Create("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectRef(b).get(), b);
}

TEST_F(WorldTest, DelayedAndImmediateDestroyTakeChildren) {
    Object* p = world.Create("p");
    Object* c = world.Create("c", p);
    ObjectRef pr = p, cr = c;
    // The delay is counted in frame time: two frames reach 0.04 s, short of 0.05, and the third
    // reaches 0.06.
    world.Destroy(p, 0.05f);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_TRUE(pr);
    world.RunFrame(0.02f);
    EXPECT_FALSE(pr);
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_FALSE(cr);
    Object* q = world.Create("q");
    ObjectRef qr = q;
    // No frame runs between this call and the check, so the handle must read null at once.
    world.DestroyImmediate(q);
    EXPECT_FALSE(qr);
}

TEST_F(WorldTest, MessagesByNameAndArgumentType) {
    Object* a = world.Create("a");
    a->Add<Recorder>("A");
    g_events.clear();
    EXPECT_TRUE(SendMessage(a, "Ping"));
    EXPECT_TRUE(SendMessage(a, "Add", 7));
    EXPECT_TRUE(SendMessage(a, "Say", std::string("hi")));
    EXPECT_FALSE(SendMessage(a, "Nobody"));                     // dropped silently
    EXPECT_FALSE(SendMessage(a, "Add", std::string("seven")));  // wrong argument type: dropped too
    EXPECT_FALSE(SendMessage(nullptr, "Ping"));
    // The three refused sends leave no entry.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A:Ping", "A:Add7", "A:Sayhi"}));
}

TEST_F(WorldTest, FindByNamePathAndTagSeesOnlyActiveObjects) {
    Object* menu = world.Create("MenuPanel");
    Object* canvas = world.Create("Canvas", menu);
    Object* panel = world.Create("FinalPanel", canvas);
    panel->tag = "Dialog";
    EXPECT_EQ(world.Find("MenuPanel/Canvas/FinalPanel"), panel);
    EXPECT_EQ(world.Find("FinalPanel"), panel);
    EXPECT_EQ(world.FindWithTag("Dialog"), panel);
    // A path may begin below the root: Canvas is itself a child of MenuPanel.
    EXPECT_EQ(world.Find("Canvas/FinalPanel"), panel);
    panel->SetActive(false);
    EXPECT_EQ(world.Find("MenuPanel/Canvas/FinalPanel"), nullptr);
    EXPECT_EQ(menu->FindChild("Canvas/FinalPanel"), panel);  // a child search sees inactive objects
    EXPECT_EQ(world.Find("Nope"), nullptr);
}

TEST_F(WorldTest, SetParentKeepsWorldPositionOrLocal) {
    Object* p = world.Create("p");
    p->SetPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 90, 0});
    Object* c = world.Create("c");
    c->SetPosition({10, 0, 1});
    // With true the world position is kept and the local one worked out: the offset from p is (0,
    // 0, 1), which p's 90 degree turn makes (-1, 0, 0) locally.
    c->SetParent(p, true);
    EXPECT_NEAR(c->position().x, 10, 1e-4f);
    EXPECT_NEAR(c->position().z, 1, 1e-4f);
    EXPECT_NEAR(c->localPosition().x, -1, 1e-4f);  // +Z of the world is -X of a parent turned 90 about Y
    Object* d = world.Create("d");
    d->SetLocalPosition({0, 0, 1});
    // With false the local numbers stay and are read in p's space: (0, 0, 1) points along world +X
    // there, so x becomes 10 + 1 = 11.
    d->SetParent(p, false);
    EXPECT_NEAR(d->position().x, 11, 1e-4f);
}

TEST_F(WorldTest, RotateAroundAndTranslateInSelfSpace) {
    Object* o = world.Create("o");
    o->SetPosition({1, 0, 0});
    // The turn moves the object from (1, 0, 0) to (0, 0, -1) and also turns the object itself, so
    // its forward goes from +Z to +X.
    o->RotateAround({0, 0, 0}, Vector3::Up(), 90);
    EXPECT_NEAR(o->position().x, 0, 1e-4f);
    EXPECT_NEAR(o->position().z, -1, 1e-4f);
    EXPECT_NEAR(o->forward().x, 1, 1e-4f);
    o->Translate({0, 0, 2});  // along its own forward, now world +X
    EXPECT_NEAR(o->position().x, 2, 1e-4f);
    // The point is the object's own position after the move, so it maps to the local origin.
    EXPECT_NEAR(o->InverseTransformPoint({2, 0, -1}).z, 0, 1e-4f);
}

TEST_F(WorldTest, SceneLoadKeepsOnlySurvivorsAndUnknownScenesStay) {
    // Counts scene builds: one for LoadSceneNow and one for the later LoadScene make 2, with none
    // for the missing scene.
    int built = 0;
    world.RegisterScene("One", [&](World& w) {
        ++built;
        w.Create("fromOne");
    });
    world.LoadSceneNow("One");
    Object* keeper = world.Create("keeper");
    world.DontDestroyOnLoad(keeper);
    std::vector<std::string> errors;
    // The sink captures errors by reference, so the old one is put back before that vector goes
    // out of scope.
    auto old = Log::SetSink([&](const char* level, const std::string& t) {
        if (std::string(level) == "error") errors.push_back(t);
    });
    world.LoadScene("Missing");
    Log::SetSink(old);
    EXPECT_EQ(errors.size(), 1u);
    world.RunFrame(0.016f);
    EXPECT_EQ(world.activeScene(), "One");
    world.LoadScene("One");
    EXPECT_NE(world.Find("fromOne"), nullptr);  // loads happen at the end of the frame
    world.RunFrame(0.016f);
    EXPECT_EQ(built, 2);
    EXPECT_NE(world.Find("keeper"), nullptr);
    // The keeper and one new fromOne: the object from the first build is gone, not doubled.
    EXPECT_EQ(world.ObjectCount(), 2);
}

TEST_F(WorldTest, RedrawRateHintLastsUntilTheNextSceneLoad) {
    world.RegisterScene("Slow", [](World& w) { w.SetRedrawRate(24); });
    world.RegisterScene("Plain", [](World&) {});
    world.LoadSceneNow("Slow");
    EXPECT_FLOAT_EQ(world.redrawRate(), 24);  // a scene may set it while it is built
    world.LoadSceneNow("Plain");
    EXPECT_FLOAT_EQ(world.redrawRate(), 0) << "a scene's hint must not outlive it";
    // The rate is already 0 here, so the check shows that a negative value is not stored.
    world.SetRedrawRate(-5);
    EXPECT_FLOAT_EQ(world.redrawRate(), 0);
}

TEST_F(WorldTest, InstantiateNamesClonesAndUnknownPathsLogAndReturnNull) {
    Resources::Register("Test/Box", [](World& w) {
        Object* o = w.Create("Box");
        w.Create("Child", o);
        return o;
    });
    Object* o = Instantiate("Test/Box", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(o, nullptr);
    // The suffix goes on the root's name, which the registered function set to plain "Box".
    EXPECT_EQ(o->name(), "Box(Clone)");
    EXPECT_EQ(o->childCount(), 1);
    EXPECT_FLOAT_EQ(o->position().y, 2);
    int errors = 0;
    auto old =
        Log::SetSink([&](const char* level, const std::string&) { errors += std::string(level) == "error"; });
    // An unregistered path gives null and exactly one error line, counted through the temporary
    // sink.
    EXPECT_EQ(Instantiate("Test/Nothing", {0, 0, 0}), nullptr);
    Log::SetSink(old);
    EXPECT_EQ(errors, 1);
}

TEST(Statics, ReadWriteResetWithArrays) {
    // The variables are static because Statics is handed their addresses, which must stay valid
    // after this test returns.
    static int amount = 84;
    static float busy = -1.5f;
    static bool flag = false;
    static int levels[3] = {0, 0, 0};
    // Registration comes before the first Write, while the variables hold their starting values;
    // those are what ResetAll gives back below.
    Statics::Register("T.Amount", &amount);
    Statics::Register("T.Busy", &busy);
    Statics::Register("T.Flag", &flag);
    Statics::RegisterArray("T.Level", levels, 3);
    EXPECT_EQ(Statics::Read("T.Amount"), "84");
    EXPECT_TRUE(Statics::Write("T.Level[2]", "17"));
    EXPECT_EQ(levels[2], 17);
    EXPECT_TRUE(Statics::Write("T.Flag", "true"));
    EXPECT_TRUE(Statics::Write("T.Busy", "0.25"));
    // Text with anything after the number is refused as a whole, not read as 12.
    EXPECT_FALSE(Statics::Write("T.Amount", "12x"));
    // Three elements give the indexes 0 to 2, and an index on a plain variable names nothing.
    EXPECT_FALSE(Statics::Has("T.Level[3]"));
    EXPECT_FALSE(Statics::Has("T.Amount[0]"));
    EXPECT_FALSE(Statics::Has("T.Nothing"));
    Statics::ResetAll();
    EXPECT_EQ(levels[2], 0);
    EXPECT_FALSE(flag);
    EXPECT_FLOAT_EQ(busy, -1.5f);
}
