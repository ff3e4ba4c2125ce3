#include "tools/avatar/AvatarRender.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/serial/JsonContent.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace avatar {

namespace {

/// The largest render target GL drivers make; anything larger would fail inside the driver after
/// gigabytes were asked for.
constexpr long long MaxPictureSide = 16384;

std::string readDefinition(const std::string& arg) {
    if (!std::filesystem::is_regular_file(arg)) {
        // Definition text starts with "AA*" or "{"; anything else was meant as a file name.
        if (arg.rfind("AA*", 0) == 0 || arg.rfind("{", 0) == 0) return arg;
        throw std::runtime_error("cannot read " + arg + " (neither a file nor definition text)");
    }
    std::ifstream in(arg, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r') && text.rfind("AA*", 0) != 0)
        text.pop_back();
    return text;
}

} // namespace

int RenderAvatarCommand(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    int width = 640, height = 800, frames = 30;
    for (size_t i = 0; i < args.size(); ++i) {
        auto number = [&](int& into, long long most) {
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a number");
            into = static_cast<int>(engine::parseInteger(args[i + 1], args[i], 1, most));
            ++i;
        };
        if (args[i] == "--width")
            number(width, MaxPictureSide);
        else if (args[i] == "--height")
            number(height, MaxPictureSide);
        else if (args[i] == "--frames")
            number(frames, INT_MAX);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) throw std::invalid_argument("render needs DEFINITION and OUT.png");

    auto context = engine::createHeadlessGlContext();
    engine::GlBackend backend(engine::Folders::processDefaults().assets);
    engine::Engine eng;
    eng.log().addSink([](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Info) std::cerr << e.message << "\n";
    });
    auto& render = eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
    render.setBackend(&backend);
    render.setScreenSize(width, height);

    const std::string source = readDefinition(positional[0]);
    if (const auto j = engine::Json::parse(source, nullptr, false); j.is_object() && j.contains("objects")) {
        // A scene file: its cameras, lights and avatars are drawn as the scene sets them.
        engine::JsonContent content(eng.folders().assets);
        content.buildScene(j, positional[0], eng.scene());
        for (int i = 0; i < frames; ++i)
            eng.step(0.02f);
        int w = 0, h = 0;
        const auto pixels = backend.readScreen(w, h);
        engine::writePng(positional[1], pixels, w, h);
        std::cout << "wrote " << positional[1] << " (" << w << "x" << h << ", scene " << positional[0]
                  << ")\n";
        return 0;
    }
    eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
    eng.step(0.02f); // the context becomes current
    auto* cam = eng.createObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->addComponent<engine::Camera>();
    camera->clearFlags = engine::ClearFlags::SolidColor;
    camera->backgroundColor = {0.18f, 0.2f, 0.24f, 1.0f};
    camera->fieldOfView = 30.0f;
    cam->transform().setPosition({0, 1.0f, -4.6f});
    cam->transform().lookAt({0, 0.9f, 0});
    auto* sun = eng.createObject("Sun");
    sun->transform().setEulerAngles({35, 20, 0});
    sun->addComponent<engine::Light>();

    auto* a = eng.createObject("Avatar")->addComponent<DynamicCharacterAvatar>();
    a->LoadAvatarDefinition(source, true, true);
    for (int i = 0; i < frames; ++i)
        eng.step(0.02f);
    if (!a->zelData || !a->zelData->hasBeenBuilt()) throw std::runtime_error("the avatar was not built");

    int w = 0, h = 0;
    const auto pixels = backend.readScreen(w, h);
    engine::writePng(positional[1], pixels, w, h);
    std::cout << "wrote " << positional[1] << " (" << w << "x" << h << ", race " << a->activeRace.name
              << ")\n";
    return 0;
}

} // namespace avatar
