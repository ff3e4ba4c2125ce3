#pragma once

#include "avatar/crowd/ZELRandom.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace testing_support {

/// Random draws from scripts: integer choices in order, and float draws as fractions t of their
/// range (min + (max - min) t). An empty script gives min and 0.5; a choice beyond the range
/// gives its last value. Every draw is recorded.
class ScriptedRandom : public avatar::ZELRandom {
public:
    std::deque<int> choices;
    std::deque<float> fractions;
    /// "i:min-max" or "f:min-max" per draw, in order.
    std::vector<std::string> draws;

    float Range(float min, float max) override {
        draws.push_back("f:" + num(min) + "-" + num(max));
        float t = 0.5f;
        if (!fractions.empty()) t = fractions.front(), fractions.pop_front();
        return min + (max - min) * t;
    }
    int Range(int min, int max) override {
        draws.push_back("i:" + std::to_string(min) + "-" + std::to_string(max));
        int c = min;
        if (!choices.empty()) c = choices.front(), choices.pop_front();
        return std::clamp(c, min, std::max(min, max - 1));
    }

private:
    static std::string num(float v) {
        std::string s = std::to_string(v);
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

} // namespace testing_support
