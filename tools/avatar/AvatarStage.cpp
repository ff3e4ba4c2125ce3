/*
 * Fills an engine's scene with an asset context, a generator and avatars, then steps it frame by
 * frame until the avatars are finished. Avatars come from a parsed definition or from the
 * randomiser, and both kinds share one naming counter. Waiting works on the engine rather than on
 * the stage, so it covers avatars in the scene that a stage did not add. Reading a definition
 * argument needs a context but no avatar, so it can come before the first one is added.
 */
#include "tools/avatar/AvatarStage.h"

#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/definition/ZELRandomAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "engine/core/Engine.h"
#include "tools/avatar/AvatarForms.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace avatar {

namespace {

/// Generator steps per frame: a headless build has no frame rate to keep.
constexpr int StepsPerFrame = 256;

/// A stage asked for and not yet run: the avatar is not done.
bool pending(const ZELData& d) {
    return d.isShapeDirty || d.isTextureDirty || d.isMeshDirty;
}

// An avatar without data yet counts as unbuilt, so the wait does not end before its first build.
// Having been built once is not enough either: a dirty flag or a pending stage means another pass
// is due.
bool built(const ZELAvatarBase& a) {
    return a.zelData && a.zelData->hasBeenBuilt() && !a.zelData->dirty && !pending(*a.zelData);
}

bool allBuilt(engine::Engine& engine) {
    // Both tests are needed, since idle generators do not prove that each avatar came out built. A
    // scene without avatars is done as soon as the generators are idle.
    if (!ZELGeneratorBase::AllIdle(engine)) return false;
    for (const auto& o : engine.scene().objects())
        for (auto* a : o->getComponents<ZELAvatarBase>())
            if (!built(*a)) return false;
    return true;
}

/// The avatars still unbuilt, with the reason where one shows: "Avatar (no race named 'Elf')".
std::string unbuilt(engine::Engine& engine) {
    std::string out;
    for (const auto& o : engine.scene().objects())
        for (auto* a : o->getComponents<ZELAvatarBase>()) {
            if (built(*a)) continue;
            out += (out.empty() ? "" : ", ") + o->name;
            if (auto* d = dynamic_cast<DynamicCharacterAvatar*>(a); d && !d->activeRace.data())
                out += " (no race named '" + d->activeRace.name + "')";
        }
    // Nothing is listed when each avatar is built but a generator is still busy, so the message
    // names the generators instead.
    return out.empty() ? "the avatar generators" : out;
}

} // namespace

AvatarStage::AvatarStage(engine::Engine& engine, int atlasResolution) : engine_(engine) {
    auto* context = engine.createObject("ZELContext")->addComponent<ZELGlobalContext>();
    context_ = context;
    ZELContextBase::instance = engine::Handle<ZELContextBase>(context);
    auto* generator = dynamic_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(engine));
    generator->atlasResolution = atlasResolution;
    generator->IterationCount = StepsPerFrame;
}

DynamicCharacterAvatar& AvatarStage::add(const AvatarDefinition& adf, engine::Vector3 position) {
    // The counter is tested before it is raised and printed after, so the names run "Avatar",
    // "Avatar 2", "Avatar 3".
    engine::SceneObject* o = engine_.createObject("Avatar" + (count_++ ? " " + std::to_string(count_) : ""));
    o->transform().setPosition(position);
    auto* a = o->addComponent<DynamicCharacterAvatar>();
    a->LoadAvatarDefinition(adf, false, true);
    const auto& named = adf.Colors.value_or(std::vector<SharedColorDef>{});
    for (const auto& table : ZELAssetIndexer::Instance().GetAllAssets<SharedColorTable>()) {
        // An empty table has no first colour to give, and a colour the definition names must not
        // be overwritten. With "Skin" named and tables for "Skin" and "Hair", only "Hair" is set
        // here.
        if (table->colors.empty() || std::any_of(named.begin(), named.end(), [&](const auto& c) {
                return c.name == table->sharedColorName;
            }))
            continue;
        a->SetColor(table->sharedColorName, std::make_shared<OverlayColorData>(table->colors.front()), false);
    }
    return *a;
}

DynamicCharacterAvatar& AvatarStage::addRandom(engine::Vector3 position) {
    engine::SceneObject* o = engine_.createObject("Avatar" + (count_++ ? " " + std::to_string(count_) : ""));
    o->transform().setPosition(position);
    auto* a = o->addComponent<DynamicCharacterAvatar>();
    static_cast<ZELRandomAvatar*>(o->addComponent<ZELRandomAvatar>())->Randomize(*a);
    return *a;
}

int settleAvatars(engine::Engine& engine, int maxFrames, int minFrames) {
    int frames = 0;
    while (frames < minFrames || !allBuilt(engine)) {
        // The limit is tested before stepping: with a limit of 3, three frames run and the result
        // of the third is still checked before this throws. A `minFrames` above `maxFrames`
        // therefore ends here even when the avatars are built.
        if (frames >= maxFrames)
            throw std::runtime_error(unbuilt(engine) + " not done after " + std::to_string(maxFrames) +
                                     " frames (--frames raises the limit)");
        engine.step(ToolFrameSeconds);
        ++frames;
    }
    return frames;
}

bool isFile(const std::string& path) {
    // Definition text is often longer than a file name may be: that is no error, only no file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

AvatarDefinition readDefinitionArgument(const std::string& arg, ZELContextBase& context) {
    // An existing file wins over definition text; the prefixes are looked at only when no such
    // file exists.
    if (!isFile(arg)) {
        if (arg.rfind("AA*", 0) == 0 || arg.rfind("{", 0) == 0)
            return readAvatarForm(detectAvatarForm(arg), arg, 0, context, "the definition text");
        throw std::runtime_error("cannot read " + arg + " (neither a file nor definition text)");
    }
    std::ifstream in(arg, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that exists but cannot be opened leaves the stream failed without end-of-file, and is
    // reported here instead of being parsed as empty text.
    if (!in && !in.eof()) throw std::runtime_error("cannot read " + arg);
    return readAvatarForm(detectAvatarForm(bytes), bytes, 0, context, arg);
}

} // namespace avatar
