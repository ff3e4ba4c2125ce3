#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

struct Recorder : Behaviour {
    std::vector<int>* calls = nullptr;
    int id = 0;
    void onFrame() override { calls->push_back(id); }
};

// Destroyed behaviours leave their slots in several rounds, some too few to close the list up
// and some enough; afterwards every survivor and every newcomer runs once per frame, in the
// order it was made, and no destroyed one runs again.
TEST(SceneRetire, BehavioursKeepTheirOrderThroughRoundsOfDestruction) {
    Engine e;
    std::vector<int> calls;
    std::vector<Recorder*> live;
    int next = 0;
    auto add = [&] {
        auto* r = e.createObject("r" + std::to_string(next))->addComponent<Recorder>();
        r->calls = &calls;
        r->id = next++;
        live.push_back(r);
    };
    for (int i = 0; i < 40; ++i)
        add();
    e.step(0.016f);
    // Every third, then the first, then half of what is left, then one more.
    const std::vector<std::vector<size_t>> rounds = {{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}, {0}, {}, {5}};
    for (size_t round = 0; round < rounds.size(); ++round) {
        std::vector<size_t> doomed = rounds[round];
        if (round == 2)
            for (size_t i = 0; i < live.size(); i += 2)
                doomed.push_back(i);
        std::vector<Recorder*> keep;
        for (size_t i = 0; i < live.size(); ++i) {
            if (std::find(doomed.begin(), doomed.end(), i) != doomed.end()) {
                e.destroy(&live[i]->sceneObject());
            } else {
                keep.push_back(live[i]);
            }
        }
        e.step(0.016f); // the destructions happen at the end of this frame
        live = keep;
        add();
        add();
        calls.clear();
        e.step(0.016f);
        std::vector<int> expected;
        for (Recorder* r : live)
            expected.push_back(r->id);
        EXPECT_EQ(calls, expected) << "round " << round;
        EXPECT_EQ(e.scene().behaviourCount(), live.size());
    }
}

} // namespace
