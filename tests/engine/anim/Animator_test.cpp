/*
 * Steps a state machine with boolean parameters and checks which state it is in, how long it has
 * been there and which clips it starts on Animation components. A controller is read from JSON and
 * handed to the animator; setBool then changes a parameter, and the effect on the state shows
 * after the next frame. Clips are started when a state is entered, on the animator's own object
 * and the objects below it. Controllers that refer to undeclared names are refused while reading.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

#include "engine/core/ComponentRegistry.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Idle and Run are not linked directly, so going from one to the other has to pass through Walk.
const Json WalkRun = Json::parse(R"({
  "parameters": {"isWalking": false, "isRunning": false},
  "defaultState": "Idle",
  "states": ["Idle", "Walk", "Run"],
  "transitions": [
    {"from": "Idle", "to": "Walk", "when": {"isWalking": true}},
    {"from": "Walk", "to": "Run", "when": {"isRunning": true}},
    {"from": "Walk", "to": "Idle", "when": {"isWalking": false}},
    {"from": "Run", "to": "Walk", "when": {"isRunning": false}}
  ]})");

struct AnimatorTest : testing::Test {
    testing_support::TestEngine engine;
    Animator* animator = nullptr;
    // Builds a fresh animator per test, so parameters and states changed in one test do not carry
    // over to another.
    void SetUp() override {
        animator = engine.createObject("Player")->addComponent<Animator>();
        animator->setController(WalkRun.get<AnimatorController>());
    }
};

} // namespace

TEST_F(AnimatorTest, ParametersDriveTheStatesOneTransitionPerFrame) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("isWalking"));
    animator->setBool("isWalking", true);
    animator->setBool("isRunning", true);
    // Both conditions already hold, yet this frame stops at Walk; Run takes a second frame.
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->setBool("isRunning", false);
    animator->setBool("isWalking", false);
    // The way back also takes two frames, Run to Walk and Walk to Idle. Idle is entered in the
    // second one, so its time is still 0 and starts to grow with the next frame.
    engine.frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f);
    engine.frames(3);
    EXPECT_NEAR(animator->stateTime(), 3 * engine.dt(), 1e-5f);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    animator->setBool("isJumping", true);
    EXPECT_FALSE(animator->getBool("isJumping"));
    // One warning comes from setBool and one from getBool. The failed write must not create the
    // parameter, or the read would find it.
    EXPECT_EQ(engine.log().count("Parameter 'isJumping' does not exist."), 2);
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllersAreDataAndBadOnesAreRefused) {
    // The component is made by its registered name and the controller is set through the field's
    // reader, so the test covers the data route and not setController.
    Component* c = engine.createObject("Data")->addComponent("Animator");
    const FieldInfo* field = c->typeInfo()->field("controller");
    ASSERT_NE(field, nullptr);
    // The controller data names no scene objects, so a resolver that finds nothing is enough.
    struct Resolver : ReferenceResolver {
        SceneObject* resolve(const std::string&) override { return nullptr; }
    } resolver;
    field->read(*c, WalkRun, resolver);
    EXPECT_EQ(static_cast<Animator*>(c)->currentStateName(), "Idle");
    // Writing the field back must give the same three states, which shows that a controller
    // survives being saved.
    EXPECT_EQ(field->write(*c, resolver)["states"].size(), 3u);

    // In order: a default state that is not listed, a transition to an unknown state, a condition
    // on an undeclared parameter, a transition without a source, a clip for an unknown state, and
    // an array in place of an object.
    for (const char* bad :
         {R"({"states": ["A"], "defaultState": "B"})",
          R"({"states": ["A"], "transitions": [{"from": "A", "to": "Nowhere"}]})",
          R"({"states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": {"x": true}}]})",
          R"({"states": ["A"], "transitions": [{"to": "A"}]})",
          R"({"states": ["A"], "clips": {"B": "Walk"}})", R"([1, 2])"}) {
        EXPECT_THROW(Json::parse(bad).get<AnimatorController>(), std::invalid_argument) << bad;
    }
}

TEST_F(AnimatorTest, AnyStateLeavesEveryOtherState) {
    AnimatorController c = WalkRun.get<AnimatorController>();
    c.parameters["isDead"] = false;
    c.states.push_back("Dead");
    c.transitions.insert(c.transitions.begin(), {AnimatorController::AnyState, "Dead", {{"isDead", true}}});
    animator->setController(c);
    animator->setBool("isWalking", true);
    engine.frames(1);
    animator->setBool("isDead", true);
    // The first frame enters Dead at time 0 and the other two add a step each, giving 2 * dt. The
    // condition stays true throughout, so a re-entry would set the time back to 0.
    engine.frames(3);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    EXPECT_NEAR(animator->stateTime(), 2 * engine.dt(), 1e-5f) << "no re-entry into the state it is in";
}

TEST_F(AnimatorTest, StatesPlayTheirClipsOnTheAnimationsBelow) {
    AnimatorController c = WalkRun.get<AnimatorController>();
    c.clips = {{"Idle", "Idle"}, {"Walk", "Walk"}};
    // A round trip through JSON must keep the clip table, otherwise a saved controller would lose
    // it unnoticed.
    const Json asData = c;
    EXPECT_EQ(asData.get<AnimatorController>().clips, c.clips);
    animator->setController(c);

    // A clip per state: the part's x is 1 while idle and climbs from 10 while walking.
    auto clip = [](const char* name, float x0, float x1) {
        // A looping clip of 1 s with two position keys; the two remaining tracks are empty and
        // leave the rest of the pose alone.
        AnimationClip k{name, 1.0f, true, {{0, x0, 0, 0}, {1, x1, 0, 0}}, {}, {}};
        return k;
    };
    Transform& root = animator->transform();
    auto part = [&](const char* name, Transform* parent) {
        auto* a = engine.scene().createObject(name, parent)->addComponent<Animation>();
        a->clip = "Walk"; // its own default, which the animator's state overrides
        a->clips = {clip("Idle", 1, 1), clip("Walk", 10, 20)};
        return a;
    };
    Animation* leg = part("Leg", &root);
    // Foot hangs below Leg and not directly below the animator, so the search for parts has to go
    // deeper than one level.
    Animation* foot = part("Foot", &leg->transform());
    foot->clips.pop_back(); // a part without the state's clip keeps what it plays
    // This object lies outside the animator's hierarchy. With a single clip and no name set it
    // plays Walk by itself, so a switch to Idle would betray an animator reaching too far.
    Animation* other = engine.createObject("Other")->addComponent<Animation>();
    other->clips = {clip("Walk", 10, 20)};

    engine.frames(1);
    EXPECT_TRUE(leg->isPlaying("Idle")) << "the default state's clip from the first frame";
    EXPECT_TRUE(foot->isPlaying("Idle"));
    EXPECT_TRUE(other->isPlaying("Walk")) << "only the animator's own object and children follow it";

    animator->setBool("isWalking", true);
    engine.frames(1);
    EXPECT_TRUE(leg->isPlaying("Walk"));
    EXPECT_NEAR(leg->transform().localPosition().x, 10.0f, 1e-5f) << "entering a state starts its clip";
    EXPECT_TRUE(foot->isPlaying("Idle"));
    engine.frames(6);
    // If the clip were started again in each frame of the state, the time would stay near 0 and
    // not add up to six steps.
    EXPECT_NEAR(leg->time(), 6 * engine.dt(), 1e-5f) << "staying in the state does not restart it";

    // Run has no entry in the clip table, so entering it must not stop or replace what the parts
    // play.
    animator->setBool("isRunning", true);
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_TRUE(leg->isPlaying("Walk")) << "a state without a clip leaves the parts as they are";
}
