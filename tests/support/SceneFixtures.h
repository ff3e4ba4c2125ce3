/*
 * Scenes are registered by name, the name doubles as the path, and loading one runs its builder on
 * the scene handed in; templates are not offered.
 */
#pragma once

#include "engine/core/Content.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

/// A build order of scenes made in code: each scene's objects come from a builder function.
class CodeScenes : public engine::ContentSource {
public:
    using Builder = std::function<void(engine::Scene&)>;

    CodeScenes& add(const std::string& name, Builder build = {}) {
        order_.push_back({name, name});
        // Adding a name twice lists it twice in the build order, and both entries use the later
        // builder.
        builders_[name] = std::move(build);
        return *this;
    }
    std::vector<engine::SceneEntry> buildOrder() override { return order_; }
    void loadScene(const std::string& path, engine::Scene& scene) override {
        ++loads[path];
        // An unknown path gets an empty builder here, so it loads as an empty scene.
        if (auto& b = builders_[path]) b(scene);
    }
    bool hasTemplate(const std::string&) override { return false; }
    engine::SceneObject* instantiate(const std::string&, engine::Scene&, engine::Transform*) override {
        return nullptr;
    }

    std::map<std::string, int> loads;

private:
    std::vector<engine::SceneEntry> order_;
    std::map<std::string, Builder> builders_;
};

} // namespace testing_support
