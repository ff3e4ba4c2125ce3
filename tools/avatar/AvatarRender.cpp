/*
 * Draws avatars or scenes into PNG files through a headless GL context. The command parses its
 * options and picks one of three paths: a sheet of random avatars, a scene file, or a single
 * definition. Each path makes a Canvas, fills its engine, steps until the avatars settle, steps
 * once more to draw the picture and then reads the pixels back. For avatars the camera is aimed
 * between settling and that last step, because the framing is computed from the bounds of the
 * finished meshes.
 */
#include "tools/avatar/AvatarRender.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Numbers.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Resources.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/serial/JsonContent.h"
#include "tools/avatar/AvatarStage.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace avatar {

namespace {

/// The largest render target GL drivers make; anything larger would fail inside the driver after
/// gigabytes were asked for.
constexpr long long MaxPictureSide = 16384;
/// Most avatars a sheet holds.
constexpr long long MaxSheetAvatars = 256;
/// Avatars of a sheet stand this far apart (metres), out of each other's pictures.
constexpr float SheetSpacingMetres = 4.0f;
/// A sheet's small cells need no large atlases, and a large sheet holds many of them.
constexpr int SheetAtlasResolution = 256;
/// A scene runs at least this many frames, so that its own scripts have their first second.
constexpr int SceneMinFrames = 60;
// The vertical angle. frame() both sets it on the camera and works out the distance from it, so
// the two agree.
constexpr float FieldOfViewDegrees = 30.0f;
/// Room around the framed figure, as a fraction of its size.
constexpr float FrameMargin = 0.06f;
/// The part of the figure's height, from the top, that a portrait shows.
constexpr float PortraitShare = 0.25f;

enum class View { Front, Back, Side, Portrait };

View viewByName(const std::string& name) {
    if (name == "front") return View::Front;
    if (name == "back") return View::Back;
    if (name == "side") return View::Side;
    if (name == "portrait") return View::Portrait;
    throw std::invalid_argument("--view must be front, back, side or portrait, got " + name);
}

// A sheet of 0 means a single picture. sized and viewGiven record that the user chose a value,
// which the defaults alone cannot show: a sheet has its own default cell size, and a scene refuses
// an explicit view.
struct Options {
    std::vector<std::string> positional;
    int width = 640, height = 800, frames = 600;
    View view = View::Front;
    int sheet = 0;
    std::uint64_t seed = 1;
    bool sized = false;
    bool viewGiven = false;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // see it again. The reference a below is bound before that move and goes on naming the
        // option in error messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
            return args[++i];
        };
        const std::string& a = args[i];
        if (a == "--width" || a == "--height") {
            (a == "--width" ? o.width : o.height) =
                static_cast<int>(engine::parseInteger(value(), a, 1, MaxPictureSide));
            o.sized = true;
        } else if (a == "--frames") {
            o.frames = static_cast<int>(engine::parseInteger(value(), a, 1, INT_MAX));
        } else if (a == "--view") {
            o.view = viewByName(value());
            o.viewGiven = true;
        } else if (a == "--sheet") {
            o.sheet = static_cast<int>(engine::parseInteger(value(), a, 1, MaxSheetAvatars));
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(engine::parseInteger(value(), a, 0, LLONG_MAX));
        } else {
            o.positional.push_back(a);
        }
    }
    // A sheet invents its avatars and takes no input, so its only positional, index 0, is the
    // output file. In the other modes index 0 is the input and index 1 the output.
    const size_t wanted = o.sheet ? 1 : 2;
    if (o.positional.size() != wanted)
        throw std::invalid_argument(o.sheet ? "render --sheet N needs OUT.png"
                                            : "render needs INPUT and OUT.png");
    return o;
}

/// A headless GL context, its backend, and an engine drawing into it.
struct Canvas {
    // The member order is needed: the GL context must exist before the backend is made, and the
    // engine's render system keeps using the backend. Destruction runs in reverse, so the engine
    // goes first and the context last.
    std::unique_ptr<engine::GlContext> gl = engine::createHeadlessGlContext();
    engine::GlBackend backend{engine::Folders::processDefaults().assets};
    engine::Engine eng;

    Canvas(int width, int height) {
        eng.log().addSink([](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) std::cerr << e.message << "\n";
        });
        auto& render = eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
        render.setBackend(&backend);
        render.setScreenSize(width, height);
    }
    std::vector<engine::Color32> picture(int& w, int& h) { return backend.readScreen(w, h); }
};

// Joins the boxes of all the avatar's renderers. The first box replaces the default one, which
// would otherwise be counted as part of the figure. It throws when there is no renderer, so call
// it only after the avatar has been built.
engine::Bounds figureBounds(const DynamicCharacterAvatar& avatar) {
    bool any = false;
    engine::Bounds b;
    for (const engine::SkinnedMeshRenderer* r : avatar.zelData->GetRenderers()) {
        const engine::Bounds rb = r->bounds();
        if (!any) b = rb;
        b.encapsulate(rb);
        any = true;
    }
    if (!any) throw std::runtime_error("the avatar has no mesh to draw");
    return b;
}

/// The camera and the sun for one view of a figure: the camera looks at the box from the view's
/// side, far enough for the whole box to fit; the sun shines from over the camera's shoulder.
void frame(engine::Camera& camera, engine::Light& sun, engine::Bounds figure, View view, float aspect) {
    if (view == View::Portrait) {
        // Extents are half sizes. For a figure 1.8 high standing at 0, h is 0.45 and the box is
        // cut to heights 1.35 to 1.8, so extents.y is 0.225; at an aspect of 0.8 extents.x is then
        // at most 0.18.
        const engine::Vector3 top = figure.max(), low = figure.min();
        const float h = (top.y - low.y) * PortraitShare;
        figure = engine::Bounds::fromMinMax({low.x, top.y - h, low.z}, top);
        // The arms stand out of a head-and-shoulders picture: its height sets the frame.
        figure.extents.x = std::min(figure.extents.x, figure.extents.y * aspect);
    }
    // The avatar faces +z: the front view looks back along -z.
    const engine::Vector3 toCamera = view == View::Back   ? engine::Vector3{0, 0, -1}
                                     : view == View::Side ? engine::Vector3{1, 0, 0}
                                                          : engine::Vector3{0, 0, 1};
    // From the side, the box's z size spans the picture and its x size runs along the view, so the
    // two swap roles.
    const float across = view == View::Side ? figure.extents.z : figure.extents.x;
    const float depth = view == View::Side ? figure.extents.x : figure.extents.z;
    const float tanHalf = std::tan(FieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    // The larger of the distances needed for height and width wins, then the margin is added for
    // both edges, and depth is added because the box's near face is closer than its centre. With
    // half sizes 0.9 high, 0.5 across and 0.2 deep at aspect 0.8, height needs about 3.36 and
    // width 2.33, giving 3.36 * 1.12 + 0.2, about 3.96.
    const float distance =
        std::max(figure.extents.y / tanHalf, across / (tanHalf * aspect)) * (1.0f + 2.0f * FrameMargin) +
        depth;
    camera.fieldOfView = FieldOfViewDegrees;
    // The planes follow the distance with room to spare on both sides of the figure. Close
    // pictures such as portraits can make the near value negative, so it is held at 0.01 or more.
    camera.nearClipPlane = std::max(0.01f, distance - depth * 2.0f - 1.0f);
    camera.farClipPlane = distance + depth * 2.0f + 10.0f;
    camera.transform().setPosition(figure.center + toCamera * distance);
    camera.transform().lookAt(figure.center);
    // The heading in which the camera looks, in degrees: 0 for the back view and -90 for the side
    // view. The sun is turned 20 degrees from it, so that the light does not fall straight along
    // the view.
    const float yaw = std::atan2(-toCamera.x, -toCamera.z) * 180.0f / 3.14159265f;
    sun.transform().setEulerAngles({35.0f, yaw + 20.0f, 0.0f});
}

struct Lens {
    engine::Camera* camera;
    engine::Light* sun;
};

Lens addLens(engine::Engine& eng) {
    auto* cam = eng.createObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->addComponent<engine::Camera>();
    camera->clearFlags = engine::ClearFlags::SolidColor;
    // In 8-bit values this is about 46, 51, 61, the colour renderSheet fills its buffer with.
    // Change both together, or unused cells will stand out from the drawn ones.
    camera->backgroundColor = {0.18f, 0.2f, 0.24f, 1.0f};
    return {camera, eng.createObject("Sun")->addComponent<engine::Light>()};
}

// start is taken when the command begins, so the time printed covers building and settling as well
// as drawing.
void writePicture(const std::string& file, const std::vector<engine::Color32>& pixels, int w, int h,
                  const std::string& what, std::chrono::steady_clock::time_point start) {
    engine::writePng(file, pixels, w, h);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "wrote " << file << " (" << w << "x" << h << ", " << what << ", " << ms.count() << " ms)\n";
}

// A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int renderScene(const Options& o, const engine::Json& scene, std::chrono::steady_clock::time_point start) {
    if (o.viewGiven)
        throw std::invalid_argument("--view frames an avatar; a scene is drawn through its own cameras");
    Canvas canvas(o.width, o.height);
    engine::JsonContent content(canvas.eng.folders().assets);
    content.buildScene(scene, o.positional[0], canvas.eng.scene());
    // The limit is raised to the minimum as well, so "--frames 10" still runs a scene for 60
    // frames.
    settleAvatars(canvas.eng, std::max(o.frames, SceneMinFrames), SceneMinFrames);
    canvas.eng.step(ToolFrameSeconds);
    int w = 0, h = 0;
    const auto pixels = canvas.picture(w, h);
    writePicture(o.positional[1], pixels, w, h, "scene " + o.positional[0], start);
    return 0;
}

// The order is fixed: the avatar has to settle before its bounds can be measured, and the camera
// has to be placed before the step whose picture is read.
int renderOne(const Options& o, std::chrono::steady_clock::time_point start) {
    Canvas canvas(o.width, o.height);
    AvatarStage stage(canvas.eng);
    const Lens lens = addLens(canvas.eng);
    DynamicCharacterAvatar& avatar = stage.add(readDefinitionArgument(o.positional[0], stage.context()));
    settleAvatars(canvas.eng, o.frames);
    frame(*lens.camera, *lens.sun, figureBounds(avatar), o.view, static_cast<float>(o.width) / o.height);
    canvas.eng.step(ToolFrameSeconds);
    int w = 0, h = 0;
    const auto pixels = canvas.picture(w, h);
    writePicture(o.positional[1], pixels, w, h, "race " + avatar.activeRace.name, start);
    return 0;
}

int renderSheet(Options o, std::chrono::steady_clock::time_point start) {
    // Giving either side switches the small cell size off; the side not given then keeps its
    // single-picture default of 640 or 800.
    if (!o.sized) o.width = 256, o.height = 320;
    // The grid is as near to square as the count allows, with rows rounded up: 5 avatars give 3
    // columns and 2 rows, 7 give 3 columns and 3 rows. The size check comes before the canvas, so
    // an oversized sheet fails before anything is built.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.sheet))));
    const int rows = (o.sheet + columns - 1) / columns;
    if (static_cast<long long>(o.width) * columns > MaxPictureSide ||
        static_cast<long long>(o.height) * rows > MaxPictureSide)
        throw std::invalid_argument("the sheet would be larger than " + std::to_string(MaxPictureSide) +
                                    " pixels a side");
    Canvas canvas(o.width, o.height);
    // The seed has to be set before the first addRandom, so that the avatars' random choices start
    // from it.
    canvas.eng.random().setSeed(o.seed);
    AvatarStage stage(canvas.eng, SheetAtlasResolution);
    const Lens lens = addLens(canvas.eng);
    std::vector<DynamicCharacterAvatar*> avatars;
    for (int i = 0; i < o.sheet; ++i)
        avatars.push_back(&stage.addRandom({SheetSpacingMetres * static_cast<float>(i), 0, 0}));
    settleAvatars(canvas.eng, o.frames);

    const int sheetW = o.width * columns, sheetH = o.height * rows;
    // Cells past the last avatar are never drawn into and keep this fill.
    std::vector<engine::Color32> sheet(static_cast<size_t>(sheetW) * static_cast<size_t>(sheetH),
                                       engine::Color32{46, 51, 61, 255});
    for (int i = 0; i < o.sheet; ++i) {
        // All avatars stand in one scene, and the same camera and sun are moved to each in turn.
        // Every cell therefore needs its own step before its pixels are read.
        frame(*lens.camera, *lens.sun, figureBounds(*avatars[static_cast<size_t>(i)]), o.view,
              static_cast<float>(o.width) / o.height);
        canvas.eng.step(ToolFrameSeconds);
        int w = 0, h = 0;
        const auto cell = canvas.picture(w, h);
        // Rows run from the bottom, so the first row of cells sits at the top of the buffer.
        const int x0 = (i % columns) * o.width, y0 = (rows - 1 - i / columns) * o.height;
        // With 7 avatars in 256x320 cells, the one at index 4 is in column 1 of the middle row, so
        // x0 is 256 and y0 is 320. The copy is limited to the smaller of the cell and the picture
        // read back, which keeps each row inside its own cell.
        for (int y = 0; y < std::min(h, o.height); ++y)
            std::copy_n(
                &cell[static_cast<size_t>(y) * static_cast<size_t>(w)], std::min(w, o.width),
                &sheet[static_cast<size_t>(y0 + y) * static_cast<size_t>(sheetW) + static_cast<size_t>(x0)]);
        // Numbers run from 1, left to right and top to bottom, so each printed definition can be
        // matched to its cell.
        std::cout << "  " << i + 1 << ": "
                  << avatars[static_cast<size_t>(i)]->GetAvatarDefinition(true).ToCompressedString("|")
                  << "\n";
    }
    writePicture(o.positional[0], sheet, sheetW, sheetH,
                 std::to_string(o.sheet) + " avatars, seed " + std::to_string(o.seed), start);
    return 0;
}

} // namespace

int RenderAvatarCommand(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const Options o = parse(args);
    // This must come before the input is looked at, since in a sheet the first positional is the
    // output file.
    if (o.sheet) return renderSheet(o, start);
    const std::string& input = o.positional[0];
    if (isFile(input)) {
        // The parse does not throw on text that is not JSON; the result is then no object, and the
        // input goes on to renderOne. So does a JSON file without an "objects" key, which is how a
        // JSON definition is told from a scene.
        if (const auto j = engine::Json::parse(readFile(input), nullptr, false);
            j.is_object() && j.contains("objects"))
            return renderScene(o, j, start);
    }
    return renderOne(o, start);
}

} // namespace avatar
