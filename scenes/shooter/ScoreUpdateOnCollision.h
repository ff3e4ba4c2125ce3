#pragma once

#include "scenes/shooter/ShowScore.h"

namespace showcase {

/// Looks up the ShowScore beside it at start.
class ScoreUpdateOnCollision : public engine::Behaviour {
public:
    void onFirstFrame() override;
    ShowScore* score() const { return scorevalue.get(); }

private:
    engine::Handle<ShowScore> scorevalue;
};

} // namespace showcase
