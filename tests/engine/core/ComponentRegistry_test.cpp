#include "engine/core/ComponentRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FirstLamp : Behaviour {};
struct SecondLamp : Behaviour {};

TEST(ComponentRegistry, ASecondClassUnderATakenNameIsRefusedAndTheFirstStaysWhole) {
    ComponentType<FirstLamp>("TestDuplicateLamp");
    try {
        ComponentType<SecondLamp>("TestDuplicateLamp");
        ADD_FAILURE() << "a taken type name was accepted";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("'TestDuplicateLamp' is registered twice"), std::string::npos)
            << e.what();
    }
    const auto& registry = ComponentRegistry::instance();
    const TypeInfo* byType = registry.find(std::type_index(typeid(FirstLamp)));
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType, registry.find("TestDuplicateLamp"));
    EXPECT_EQ(byType->name, "TestDuplicateLamp");
    EXPECT_TRUE(dynamic_cast<FirstLamp*>(byType->create().get()));
    EXPECT_FALSE(registry.find(std::type_index(typeid(SecondLamp))));
}

} // namespace
