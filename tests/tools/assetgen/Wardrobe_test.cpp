#include "tests/tools/assetgen/SlotFile.h"
#include "tools/assetgen/BodyShape.h"

#include <gtest/gtest.h>

using namespace assetgen_test;

namespace {

/// The least distance of a slot's level 0 vertices from the body's skin, and the greatest.
std::pair<float, float> clearance(const assetgen::Shape& body, const std::string& slot, float yLow = -1,
                                  float yHigh = 3) {
    const SlotFileLevel l = readSlot(slot).levels[0];
    float least = 1e9f, most = -1e9f;
    for (const auto& p : l.positions) {
        if (p.y < yLow || p.y > yHigh) continue;
        const float d = body.distance(p);
        least = std::min(least, d);
        most = std::max(most, d);
    }
    return {least, most};
}

// In the base pose every garment and hair item stands clear of the skin under it.
TEST(Wardrobe, ClothesAndHairStandClearOfTheSkin) {
    for (bool female : {false, true}) {
        const std::string sex = female ? "Female" : "Male";
        const assetgen::Shape body = assetgen::bodyShape(female);
        std::vector<std::string> items = {sex + "Tshirt01", sex + "Shoes01", sex + "ShortHair01",
                                          sex + "LongHair01"};
        if (female)
            items.push_back("FemaleLongHair01_Module");
        else
            items.push_back("MaleJeans01");
        for (const auto& item : items) {
            SCOPED_TRACE(item);
            EXPECT_GT(clearance(body, item).first, 0.002f);
        }
    }
}

// Where the shirt and the jeans overlap, the shirt lies outside.
TEST(Wardrobe, TheShirtHangsOverTheJeans) {
    const assetgen::Shape body = assetgen::bodyShape(false);
    const float shirtLeast = clearance(body, "MaleTshirt01", 0.98f, 1.06f).first;
    const float jeansMost = clearance(body, "MaleJeans01", 0.98f, 1.06f).second;
    EXPECT_GT(shirtLeast, jeansMost + 0.001f);
}

} // namespace
