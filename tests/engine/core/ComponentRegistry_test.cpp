/*
 * Registers small behaviours by name and checks that the registry refuses what would make its
 * entries ambiguous or its values wrong. Registration links a class, a name and a set of fields;
 * lookups by type and by name then lead to the same entry, through which components are created
 * and fields read from JSON. The registry is a shared instance, so a name used in one test stays
 * taken for the others.
 */
#include "engine/core/ComponentRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Two distinct classes without members, so that nothing but the type can tell them apart.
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
    // The refused class must not be left half registered, findable by its type although the name
    // belongs to the other class.
    EXPECT_FALSE(registry.find(std::type_index(typeid(SecondLamp))));
}

// The members differ in range: an int, an 8-bit unsigned value and a float, plus a float that is
// reached through a getter and a setter.
struct Gauge : Behaviour {
    int count = 3;
    std::uint8_t level = 1;
    float speed = 2.0f;
    float rate_ = 0.5f;
    float rate() const { return rate_; }
    void setRate(float r) { rate_ = r; }
};

// Numbers need no object lookup, so a call to this resolver would itself fail the test.
class NoReferences : public ReferenceResolver {
public:
    SceneObject* resolve(const std::string& path) override { throw EngineError("no object " + path); }
};

TEST(ComponentRegistry, NumericFieldsTakeOnlyNumbersTheirTypeHolds) {
    // Static, so that repeating the test in one process does not register the name twice.
    [[maybe_unused]] static const auto reg = ComponentType<Gauge>("TestGauge")
                                                 .field("count", &Gauge::count)
                                                 .field("level", &Gauge::level)
                                                 .field("speed", &Gauge::speed)
                                                 .property("rate", &Gauge::rate, &Gauge::setRate);
    const TypeInfo* info = ComponentRegistry::instance().find("TestGauge");
    ASSERT_TRUE(info);
    Gauge g;
    NoReferences r;
    // A whole number written as 7.0 is accepted for an int, and below an integer 4 is accepted for
    // a float.
    info->field("count")->read(g, Json(7.0), r);
    info->field("speed")->read(g, Json(0.25), r);
    info->field("rate")->read(g, Json(4), r);
    EXPECT_EQ(g.count, 7);
    EXPECT_FLOAT_EQ(g.speed, 0.25f);
    EXPECT_FLOAT_EQ(g.rate(), 4.0f);
    const struct {
        const char* field;
        const char* json;
    } bad[] = {{"count", "1e30"}, {"count", "2.5"},   {"count", "2147483648"}, {"level", "256"},
               {"level", "-1"},   {"speed", "1e300"}, {"rate", "1e39"},        {"speed", "\"fast\""}};
    // Several values sit just past a limit: 2147483648 is one above the largest 32-bit int and 256
    // one above the largest 8-bit value. 1e39 and 1e300 fit a double but no float.
    for (const auto& c : bad) {
        EXPECT_ANY_THROW(info->field(c.field)->read(g, Json::parse(c.json), r)) << c.field << " = " << c.json;
    }
    // A refused value must leave the field as it was: count keeps the 7 read earlier, level its
    // initial 1.
    EXPECT_EQ(g.count, 7);
    EXPECT_EQ(g.level, 1);
    try {
        info->field("count")->read(g, Json(1e30), r);
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("count must be a whole number"), std::string::npos) << e.what();
    }
}

} // namespace
