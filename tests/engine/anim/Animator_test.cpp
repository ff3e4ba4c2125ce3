#include "engine/anim/Animator.h"

#include "engine/core/ComponentRegistry.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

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
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->setBool("isRunning", false);
    animator->setBool("isWalking", false);
    engine.frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f);
    engine.frames(3);
    EXPECT_NEAR(animator->stateTime(), 3 * engine.dt(), 1e-5f);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    animator->setBool("isJumping", true);
    EXPECT_FALSE(animator->getBool("isJumping"));
    EXPECT_EQ(engine.log().count("Parameter 'isJumping' does not exist."), 2);
    engine.frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllersAreDataAndBadOnesAreRefused) {
    Component* c = engine.createObject("Data")->addComponent("Animator");
    const FieldInfo* field = c->typeInfo()->field("controller");
    ASSERT_NE(field, nullptr);
    struct Resolver : ReferenceResolver {
        SceneObject* resolve(const std::string&) override { return nullptr; }
    } resolver;
    field->read(*c, WalkRun, resolver);
    EXPECT_EQ(static_cast<Animator*>(c)->currentStateName(), "Idle");
    EXPECT_EQ(field->write(*c, resolver)["states"].size(), 3u);

    for (const char* bad :
         {R"({"states": ["A"], "defaultState": "B"})",
          R"({"states": ["A"], "transitions": [{"from": "A", "to": "Nowhere"}]})",
          R"({"states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": {"x": true}}]})",
          R"({"states": ["A"], "transitions": [{"to": "A"}]})", R"([1, 2])"}) {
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
    engine.frames(3);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    EXPECT_NEAR(animator->stateTime(), 2 * engine.dt(), 1e-5f) << "no re-entry into the state it is in";
}
