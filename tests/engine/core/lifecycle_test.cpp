/*
 * Drives an Engine by hand and checks the exact order of component callbacks and how long objects
 * live. Probe components append strings to a vector reached through the file-wide journal pointer,
 * which the fixture aims at its own log. The callback tests change a scene, step frames and
 * compare what Take returns with a literal list; as Take also empties the log, a list covers just
 * what happened since the previous Take. The other tests check weak references, lookup by name and
 * tag, template copies and transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace k9;

namespace {

// Components know nothing of the fixture, so they reach its log through this pointer. Probe
// tolerates null here; UpdateOnly and LateOnly write through it unchecked, so it must be set
// whenever those are updated.
std::vector<std::string>* journal = nullptr;

// Writes every callback it receives to the journal as "name:Callback".
class Probe : public Component {
public:
    // A callback that ran inside AddComponent would be logged under this name, because MakeProbe
    // assigns the real id only afterwards.
    std::string id = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
};

// The destructor body runs before the members are destroyed, so journal is already null when the
// engine goes and its teardown adds nothing to the log. The log is declared before the engine and
// therefore outlives it.
struct CoreFixture : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    CoreFixture() { journal = &log; }
    ~CoreFixture() override { journal = nullptr; }
    // The switch to disabled comes after AddComponent, so a probe that must never have been
    // enabled has to be put on an inactive object, as the second test does.
    Probe* MakeProbe(GameObject* go, std::string id, bool enabled = true) {
        auto* p = go->AddComponent<Probe>();
        p->id = std::move(id);
        if (!enabled) p->SetEnabled(false);
        return p;
    }
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
};

using V = std::vector<std::string>;

// StartScene alone runs the set-up, object by object and parent first: both of a's callbacks come
// before b's. Start waits for the first Step, which then goes in passes over all components rather
// than finishing one component at a time.
TEST_F(CoreFixture, NewSceneRunsEverySetUpBeforeAnyStartAndEveryStartBeforeAnyUpdate) {
    auto scene = std::make_unique<Scene>("S");
    GameObject* a = scene->CreateObject("a");
    GameObject* b = a->CreateChild("b");
    journal = nullptr;  // building calls nothing
    MakeProbe(a, "a");
    MakeProbe(b, "b");
    journal = &log;
    EXPECT_TRUE(log.empty());
    engine.StartScene(std::move(scene));
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(Take(), (V{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(CoreFixture, InactiveObjectIsSetUpWhenFirstActivatedAndDisabledComponentStartsWhenEnabled) {
    Scene& s = engine.NewEmptyScene();
    GameObject* parent = s.CreateObject("parent");
    // Switched off before the child and the probes are added, so nothing below it is set up while
    // the test is being built.
    parent->SetActive(false);
    GameObject* child = parent->CreateChild("child");
    MakeProbe(child, "c");
    Probe* off = MakeProbe(parent, "off", false);
    engine.StepFrames(2);
    EXPECT_TRUE(log.empty());

    // With the child's own flag cleared first, activating the parent reaches only the parent's
    // component. That one is disabled, so it gets Awake without OnEnable.
    child->SetActive(false);
    parent->SetActive(true);  // child stays inactive under its own flag
    EXPECT_EQ(Take(), (V{"off:Awake"}));
    child->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(Take(), (V{"c:Start", "c:Update", "c:LateUpdate"}));

    off->SetEnabled(true);
    off->SetEnabled(true);  // no change, no second callback
    EXPECT_EQ(Take(), (V{"off:OnEnable"}));
    engine.Step(1 / 60.f);
    // Start comes in the first step after enabling, ahead of the updates. c updates before off
    // although off sits on the parent object, because c was enabled earlier: order follows
    // enabling, not the hierarchy.
    EXPECT_EQ(Take(), (V{"off:Start", "c:Update", "off:Update", "c:LateUpdate", "off:LateUpdate"}));
}

// An object counts as active only if its own flag and those of its ancestors are set, and
// callbacks fire only when that combined value changes. Three SetActive calls therefore leave a
// single OnDisable in the log here.
TEST_F(CoreFixture, EnableAndDisableFollowTheRealChangeOfActiveInHierarchy) {
    Scene& s = engine.NewEmptyScene();
    GameObject* root = s.CreateObject("root");
    GameObject* mid = root->CreateChild("mid");
    MakeProbe(mid, "m");
    // Drops whatever adding the probe logged, so the next list holds only the effect of the
    // SetActive calls.
    Take();
    mid->SetActive(false);
    root->SetActive(false);  // mid already inactive: nothing new
    root->SetActive(true);   // mid still inactive by its own flag
    EXPECT_EQ(Take(), (V{"m:OnDisable"}));
    mid->SetActive(true);
    EXPECT_EQ(Take(), (V{"m:OnEnable"}));
    root->SetActive(false);
    EXPECT_EQ(Take(), (V{"m:OnDisable"}));
    // Switching an ancestor off leaves the object's own flag alone, which is how it can come back
    // when the ancestor does.
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_TRUE(mid->activeSelf());
}

TEST_F(CoreFixture, RemovalTakesEffectAtTheEndOfTheFrameWithTheChildren) {
    Scene& s = engine.NewEmptyScene();
    GameObject* root = s.CreateObject("root");
    GameObject* child = root->CreateChild("child");
    MakeProbe(root, "r");
    MakeProbe(child, "c");
    // One frame goes by first so that both probes have had their Start; otherwise it would show up
    // in the list compared below.
    engine.Step(1 / 60.f);
    Take();
    Ref<GameObject> rootRef(root), childRef(child);

    // Removed from inside an update: the rest of the frame still sees it.
    class Remover : public Component {
    public:
        Ref<GameObject> target;
        bool sawAliveAfter = false;
        void Update() override {
            // Destroy only marks the object. The reference still reads true on the next line and
            // turns false once the frame has ended.
            Destroy(target.get());
            sawAliveAfter = bool(target);
        }
    };
    // The remover lives on an object of its own, outside the tree it removes, because the test
    // still reads its flag after the step.
    auto* remover = s.CreateObject("remover")->AddComponent<Remover>();
    remover->target = root;
    engine.Step(1 / 60.f);
    EXPECT_TRUE(remover->sawAliveAfter);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    // The frame's updates and late updates ran, then disable and destroy.
    EXPECT_EQ(Take(), (V{"r:Update", "c:Update", "r:LateUpdate", "c:LateUpdate", "r:OnDisable", "c:OnDisable",
                         "r:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(GameObject::Find("root"), nullptr);
}

TEST_F(CoreFixture, WeakReferencesGoFalseAfterASceneChangeButKeptObjectsSurvive) {
    // The build list is static and outlives a test, so it is emptied here and again at the end to
    // keep these scenes from other tests.
    SceneManager::ClearBuildList();
    SceneManager::Register("A", [](Scene& s, LoadContext&) { s.CreateObject("inA"); });
    SceneManager::Register("B", [](Scene& s, LoadContext&) { s.CreateObject("inB"); });
    // Starting a scene by name runs its registered builder at once, so the object can be found
    // without a step. LoadScene below only queues the change.
    engine.StartScene("A");
    Ref<GameObject> inA(GameObject::Find("inA"));
    GameObject* keeper = engine.activeScene()->CreateObject("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    ASSERT_TRUE(inA);
    SceneManager::LoadScene("B");
    EXPECT_TRUE(inA);  // the load happens at the frame boundary
    engine.Step(1 / 60.f);
    EXPECT_FALSE(inA);
    EXPECT_TRUE(keep);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    SceneManager::ClearBuildList();
}

TEST_F(CoreFixture, FindByNameAndTagSeeActiveObjectsOnly) {
    Scene& s = engine.NewEmptyScene();
    GameObject* a = s.CreateObject("dog");
    a->tag = "kidnapper";
    GameObject* b = s.CreateObject("dog2");
    b->tag = "kidnapper";
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("dog"), a);
    EXPECT_EQ(GameObject::Find("dog2"), nullptr);
    // Both objects carry the tag, so a count of one shows that the inactive one was skipped.
    // FindAny is the lookup that still returns it.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("kidnapper").size(), 1u);
    EXPECT_EQ(s.FindAny("dog2"), b);
}

// A copy of a template points its inner references at the copies.
class Pointer : public Component {
public:
    Ref<GameObject> target;
    // A reference to a component rather than an object; copying has to remap this kind too.
    Ref<Pointer> peer;
    int value = 0;
};

// The template's root points at its child and at the child's component, and the child points at an
// object outside. In the copy the first two must lead to the copy's own child and that child's
// component, while the third still leads to the same outside object.
TEST_F(CoreFixture, TemplateCopyRemapsInnerReferencesAndKeepsOuterOnes) {
    Scene& s = engine.NewEmptyScene();
    GameObject* outside = s.CreateObject("outside");
    GameObject* tpl = s.CreateObject("tpl");
    tpl->SetActive(false);
    GameObject* wheel = tpl->CreateChild("wheel");
    auto* p = tpl->AddComponent<Pointer>();
    auto* q = wheel->AddComponent<Pointer>();
    p->target = wheel;
    p->peer = q;
    p->value = 7;
    q->target = outside;
    tpl->transform.localPosition = {1, 2, 3};

    GameObject* copy = GameObject::Instantiate(*tpl, s);
    copy->SetActive(true);
    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->target.get(), copy->GetChild(0));
    EXPECT_EQ(cp->peer.get(), copy->GetChild(0)->GetComponent<Pointer>());
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Pointer>()->target.get(), outside);
    EXPECT_EQ(copy->transform.position(), Vec3(1, 2, 3));
    EXPECT_EQ(p->target.get(), wheel);  // the template is untouched
}

// A quarter turn about y carries the child's local +z onto world +x, so its offset of 1 lands at x
// = 10 + 1 = 11 and z = 0. On detaching, the local pose must be rewritten to hold that position
// and the 90 degrees that came from the parent until then.
TEST_F(CoreFixture, TransformComposesParentPoseAndKeepsWorldPoseOnReparent) {
    Scene& s = engine.NewEmptyScene();
    GameObject* parent = s.CreateObject("p");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    GameObject* child = parent->CreateChild("c");
    child->transform.localPosition = {0, 0, 1};
    Vec3 w = child->transform.position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    child->SetParent(nullptr);
    EXPECT_NEAR(glm::distance(child->transform.position(), w), 0, 1e-5);
    Vec3 e = child->transform.eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
}

// The engine lists a component only for the hooks its type overrides, found
// out at its first frame: one overriding a single hook, or only through a
// base, must keep that hook and its place in order after being switched off
// and on again, and one overriding neither must never be called back.
class UpdateOnly : public Component {
public:
    std::string id;
    void Update() override { journal->push_back(id + ":Update"); }
};
class LateOnly : public Component {
public:
    std::string id;
    void LateUpdate() override { journal->push_back(id + ":LateUpdate"); }
};
// It overrides nothing itself, so the hook is found only if inherited overrides count.
class LateThroughBase : public LateOnly {};
class NoHooks : public Component {};

TEST_F(CoreFixture, UpdateHooksReachOnlyTheTypesThatOverrideThemAndKeepTheirOrder) {
    Scene& s = engine.NewEmptyScene();
    GameObject* go = s.CreateObject("o");
    auto* u = go->AddComponent<UpdateOnly>();
    u->id = "u";
    go->AddComponent<NoHooks>();
    auto* l = go->AddComponent<LateOnly>();
    l->id = "l";
    auto* b = go->AddComponent<LateThroughBase>();
    b->id = "b";
    engine.Step(1 / 60.f);
    const V frame{"u:Update", "l:LateUpdate", "b:LateUpdate"};
    EXPECT_EQ(Take(), frame);
    engine.Step(1 / 60.f);
    EXPECT_EQ(Take(), frame);

    u->SetEnabled(false);
    l->SetEnabled(false);
    engine.Step(1 / 60.f);
    EXPECT_EQ(Take(), (V{"b:LateUpdate"}));
    // Enabling l and then u would leave the order b, l, u. Switching the whole object off and on
    // enables its components again in the order they were added, so u, l, b is expected.
    l->SetEnabled(true);
    u->SetEnabled(true);  // back in, now after b in the enable order
    go->SetActive(false);
    go->SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(Take(), (V{"u:Update", "l:LateUpdate", "b:LateUpdate", "u:Update", "l:LateUpdate", "b:LateUpdate"}));

    GameObject* copy = GameObject::Instantiate(*go, s);
    engine.Step(1 / 60.f);
    // The copy carries the same ids, so its entries look like the original's. Both u updates come
    // first; then l and b of one object precede l and b of the other.
    EXPECT_EQ(Take(), (V{"u:Update", "u:Update", "l:LateUpdate", "b:LateUpdate", "l:LateUpdate", "b:LateUpdate"}));
    Destroy(copy);  // gone at the end of this frame
    engine.Step(1 / 60.f);
    // The copy still gets its updates in the frame that removes it, so that frame is thrown away
    // and the next one must match the original alone.
    Take();
    engine.Step(1 / 60.f);
    EXPECT_EQ(Take(), frame);
}

}  // namespace
