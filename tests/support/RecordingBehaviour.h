#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace testing_support {

/// Writes "<label>:<hook>" into a shared journal for every hook the engine calls.
class RecordingBehaviour : public engine::Behaviour {
public:
    /// Where new recorders write until told otherwise, so that their creation hooks are seen.
    static inline std::vector<std::string>* defaultJournal = nullptr;
    static inline std::string defaultLabel = "r";

    std::vector<std::string>* journal = defaultJournal;
    std::string label = defaultLabel;

    void onCreated() override { note("created"); }
    void onActivated() override { note("activated"); }
    void onDeactivated() override { note("deactivated"); }
    void onFirstFrame() override { note("firstFrame"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("afterFrame"); }
    void onPhysicsStep() override { note("physics"); }
    void onTriggerContact(engine::Component&) override { note("trigger"); }
    void onLeftView() override { note("leftView"); }
    void onGuiPass() override { note("gui"); }

private:
    void note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

} // namespace testing_support
