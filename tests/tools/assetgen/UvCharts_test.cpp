/*
 * Checks that triangles drawn into one shared texture do not land on the same texel. The test
 * gathers groups of slots with the size of their texture, loads each slot through readSlot and
 * hands the whole group to texelsCoveredTwice. That function scales the level 0 UVs to texels and
 * marks one hit map for the group, so overlaps within a slot count as well as overlaps between
 * slots.
 */
#include "tests/tools/assetgen/SlotFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace assetgen_test;
using engine::Vector2;

namespace {

/// Texel centres of a `size` square covered by the inside of more than one triangle of `slots`.
int texelsCoveredTwice(const std::vector<SlotFile>& slots, int size) {
    std::vector<unsigned char> hits(static_cast<size_t>(size * size), 0);
    int twice = 0;
    for (const SlotFile& slot : slots) {
        const SlotFileLevel& l = slot.levels[0];
        for (size_t i = 0; i < l.indices.size(); i += 3) {
            Vector2 q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = {l.uvs[l.indices[i + k]].x * size, l.uvs[l.indices[i + k]].y * size};
            const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
            // A triangle without area covers no centre, and the weights below divide by this
            // value.
            if (std::fabs(area) < 1e-9f) continue;
            // Clipping the box to the square keeps the index into hits in range.
            const int x0 = std::max(0, static_cast<int>(std::min({q[0].x, q[1].x, q[2].x})));
            const int x1 = std::min(size - 1, static_cast<int>(std::max({q[0].x, q[1].x, q[2].x})));
            const int y0 = std::max(0, static_cast<int>(std::min({q[0].y, q[1].y, q[2].y})));
            const int y1 = std::min(size - 1, static_cast<int>(std::max({q[0].y, q[1].y, q[2].y})));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const Vector2 c{x + 0.5f, y + 0.5f};
                    bool inside = true;
                    for (int k = 0; k < 3 && inside; ++k) {
                        const Vector2 a = q[(k + 1) % 3], b = q[(k + 2) % 3];
                        // Dividing by the signed area gives positive weights inside for either
                        // winding. With corners (0,0), (4,0), (0,4) the area is 16 and centre
                        // (0.5,0.5) gets 0.75, 0.125 and 0.125. Centre (1.5,2.5) on the slanted
                        // edge gets a weight of 0 and is left out, so neighbours may share an
                        // edge.
                        inside = ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / area > 1e-4f;
                    }
                    if (!inside) continue;
                    unsigned char& h = hits[static_cast<size_t>(y * size + x)];
                    // A third cover adds one again, so the sum counts extra covers, and zero means
                    // no overlap.
                    twice += h == 1;
                    h = 1;
                }
        }
    }
    return twice;
}

// The slots that share a texture lay their charts side by side in it: inside the square (the
// level checks hold every coordinate there) and never two surfaces on one texel.
TEST(UvCharts, SlotsSharingATextureNeverPaintOneTexelTwice) {
    struct Group {
        std::vector<std::string> slots;
        int size;
    };
    std::vector<Group> groups;
    for (const std::string sex : {"Male", "Female"}) {
        groups.push_back({{sex + "Torso", sex + "Hands", sex + "Legs", sex + "Feet"}, 512});
        groups.push_back({{sex + "Face"}, 512});
        groups.push_back(
            {{sex + "Head_Head", sex + "Head_Eyes", sex + "Head_Mouth", sex + "Head_Nose", sex + "Head_Ears"},
             512});
        groups.push_back({{sex + "Head_ElvenEars"}, 64});
        groups.push_back({{sex + "Eyes"}, 64});
        for (const char* item : {"Tshirt01", "Shoes01", "ShortHair01", "LongHair01"})
            groups.push_back({{sex + item}, 256});
    }
    groups.push_back({{"MaleJeans01"}, 256});
    groups.push_back({{"FemaleLongHair01_Module"}, 128});
    for (const Group& g : groups) {
        SCOPED_TRACE(g.slots.front());
        std::vector<SlotFile> files;
        for (const auto& s : g.slots)
            files.push_back(readSlot(s));
        EXPECT_EQ(texelsCoveredTwice(files, g.size), 0);
    }
}

} // namespace
