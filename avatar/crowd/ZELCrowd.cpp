/*
 * Fills a grid with randomly dressed avatars, one scene child at a time, and re-dresses or
 * re-shapes them on request. The spawning operations clear the old crowd and set flags; onFrame
 * then does the spawning, and a grid waits for an idle generator before each avatar. New and
 * re-dressed avatars both go through dressAndShow, which works on the zelData member, so its
 * callers point that at the avatar first. Random choices are drawn through random(), and the order
 * of the draws is what makes a seeded or scripted crowd repeatable. After a change the description
 * texts are rebuilt from the children.
 */
#include "avatar/crowd/ZELCrowd.h"

#include "avatar/core/SharedColorTable.h"
#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELExceptions.h"
#include "avatar/crowd/ZELCrowdSets.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/ui/ZELSimpleLOD.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cstdio>
#include <sstream>

namespace avatar {

namespace {
// The registration runs when this constant is initialised. The strings are the names the registry
// knows, separate from the member names, so a member can be renamed without touching its string.
const auto reg = engine::ComponentType<ZELCrowd>("ZELCrowd")
                     .field("randomPool", &ZELCrowd::randomPool)
                     .field("generator", &ZELCrowd::generator)
                     .field("ZELContextBase", &ZELCrowd::ZELContextBase)
                     .field("animationController", &ZELCrowd::animationController)
                     .field("atlasResolutionScale", &ZELCrowd::atlasResolutionScale)
                     .field("generateZEL", &ZELCrowd::generateZEL)
                     .field("generateLotsZEL", &ZELCrowd::generateLotsZEL)
                     .field("hideWhileGeneratingLots", &ZELCrowd::hideWhileGeneratingLots)
                     .field("stressTest", &ZELCrowd::stressTest)
                     .field("zelCrowdSize", &ZELCrowd::zelCrowdSize)
                     .field("randomDna", &ZELCrowd::randomDna)
                     .field("additionalRecipes", &ZELCrowd::additionalRecipes)
                     .field("space", &ZELCrowd::space)
                     .field("zeroPoint", &ZELCrowd::zeroPoint)
                     .field("SkinColors", &ZELCrowd::SkinColors)
                     .field("HairColors", &ZELCrowd::HairColors)
                     .field("keywords", &ZELCrowd::keywords)
                     .field("levelsOfDetail", &ZELCrowd::levelsOfDetail)
                     .field("gridSize", &ZELCrowd::gridSize)
                     .field("avatarDefinitions", &ZELCrowd::avatarDefinitions)
                     .operation("ReplaceAll", &ZELCrowd::ReplaceAll)
                     .operation("RandomizeAll", &ZELCrowd::RandomizeAll)
                     .operation("RandomizeAllDna", &ZELCrowd::RandomizeAllDna)
                     .operation("ResetSpawnPos", &ZELCrowd::ResetSpawnPos)
                     .operation("SpawnOne", &ZELCrowd::SpawnOne)
                     .operation("SpawnGrid", &ZELCrowd::SpawnGrid)
                     .operation("ToggleStressTest", &ZELCrowd::ToggleStressTest);

/// Switches an avatar's animator and renderers on or off.
void setVisible(ZELData& data, bool on) {
    // The cast gives null for a missing animator or one that is not a Behaviour; then only the
    // renderers are switched.
    if (auto* b = dynamic_cast<engine::Behaviour*>(data.animator.get())) b->setEnabled(on);
    for (auto* r : data.GetRenderers())
        r->enabled = on;
}
} // namespace

ZELCrowd::ZELCrowd() = default;

void ZELCrowd::onCreated() {
    // With a spacing of 0 the cells of a grid would all fall on one point, and a negative one
    // would mirror the grid.
    if (space <= 0.0f) space = 1.0f;
}

// A source given through SetRandom wins on each call, so it can be set or cleared at run time. The
// engine wrapper is made on first need and then kept.
ZELRandom& ZELCrowd::random() {
    if (random_) return *random_;
    if (!engineRandom_) engineRandom_ = std::make_unique<ZELEngineRandom>(engine().random());
    return *engineRandom_;
}

// The found or newly made generator is stored in the public field, so later calls and new avatars
// use the same one.
ZELGeneratorBase& ZELCrowd::Generator() {
    if (!generator)
        generator = engine::Handle<ZELGeneratorBase>(ZELAvatarBase::FindOrMakeGenerator(engine()));
    return *generator;
}

::avatar::ZELContextBase& ZELCrowd::Context() {
    // Three places are tried in turn: the field, the current instance, then the first scene object
    // carrying a context. The result is kept in the field, so the scene is searched only while it
    // is still unset.
    if (!ZELContextBase) ZELContextBase = ::avatar::ZELContextBase::instance;
    if (!ZELContextBase)
        for (const auto& o : engine().scene().objects())
            if (auto* c = o->getComponent<::avatar::ZELContextBase>()) {
                ZELContextBase = engine::Handle<::avatar::ZELContextBase>(c);
                break;
            }
    // dressAndShow catches ZELResourceNotFoundException only for missing assets; a scene without a
    // context is reported by this different exception type.
    if (!ZELContextBase) throw engine::EngineError("No avatar context: add a ZELGlobalContext to the scene");
    return *ZELContextBase;
}

// A single avatar takes priority over a grid and cancels it. The single path does not wait for the
// generator, while the grid path makes at most one avatar per frame and only when the generator is
// idle.
void ZELCrowd::onFrame() {
    if (generateZEL) {
        zelCrowdSize = {1, 1};
        // The integer Range leaves out its upper bound, so this is 0 or 1. The sex is drawn even
        // if a crowd set later decides the race, so a scripted source must supply it.
        GenerateOneZEL(random().Range(0, 2));
        generateZEL = false;
        generateLotsZEL = false;
    } else if (generateLotsZEL && Generator().IsIdle()) {
        // The call that finds the grid full also uses up this draw.
        GenerateOneZEL(random().Range(0, 2));
    }
    // Held back while a spawn flag is set, since RandomizeAll would then only log its warning,
    // frame after frame.
    if (stressTest && Generator().IsIdle() && !generateLotsZEL && !generateZEL) RandomizeAll();
}

// Makes the avatar for the current cell, or closes the grid when no cell is left. Cells are
// centred on zeroPoint, or on the world origin without one: with space 1 and 5 columns, x runs
// from 0 - 2.5 + 0.5 = -2 up to 2. A 5 by 4 grid started at the first cell takes 21 calls, 20 for
// avatars and one to close.
void ZELCrowd::GenerateOneZEL(int sex) {
    const engine::Vector3 origin = zeroPoint ? zeroPoint->position() : engine::Vector3{};
    const engine::Vector3 position =
        origin + engine::Vector3{space * (spawnX_ - zelCrowdSize.x * 0.5f + 0.5f), 0.0f,
                                 space * (spawnY_ - zelCrowdSize.y * 0.5f + 0.5f)};
    if (spawnY_ < zelCrowdSize.y) {
        // Columns fill first, then rows. The cell moves on before the avatar is made, so one that
        // cannot be built leaves a gap instead of being tried again.
        if (++spawnX_ >= zelCrowdSize.x) {
            spawnX_ = 0;
            ++spawnY_;
        }
        GenerateZEL(sex, position);
        return;
    }
    // Avatars hidden by CharacterCreatedCallback are switched on together here, once the last cell
    // has been used.
    if (hideWhileGeneratingLots) showGrid();
    generateLotsZEL = false;
    ResetSpawnPos();
}

void ZELCrowd::showGrid() {
    for (ZELData* data : sceneObject().getComponentsInChildren<ZELData>())
        setVisible(*data, true);
}

// Builds one avatar as a child of the crowd. The order matters: the generator is handed over
// before Initialize, and zelData is read only after it, because the events, the settings and the
// dressing all go through that member.
void ZELCrowd::GenerateZEL(int sex, engine::Vector3 position) {
    engine::SceneObject* object = engine().scene().createObject("Generated Character", &transform());
    object->transform().setPosition(position);
    object->transform().setRotation(zeroPoint ? zeroPoint->rotation() : transform().rotation());
    auto* avatar = object->addComponent<ZELDynamicAvatar>();
    if (levelsOfDetail) object->addComponent<ZELSimpleLOD>();
    avatar->zelGenerator = engine::Handle<ZELGeneratorBase>(&Generator());
    avatar->Initialize();
    zelData = avatar->zelData;
    // The avatar gets event objects of its own, copy-constructed from the crowd's, so the crowd's
    // three pointers must not be null here.
    zelData->CharacterCreated = std::make_shared<ZELDataEvent>(*CharacterCreated);
    zelData->CharacterDestroyed = std::make_shared<ZELDataEvent>(*CharacterDestroyed);
    zelData->CharacterUpdated = std::make_shared<ZELDataEvent>(*CharacterUpdated);
    zelData->zelGenerator = avatar->zelGenerator;
    // An avatar whose set names missing assets cannot be built: it goes, the crowd goes on.
    if (!dressAndShow(*avatar, sex, false, true)) engine().destroy(object);
    refreshDefinitions();
}

// zelData must already belong to the given avatar. The race is set before the dressing, since
// DefineSlots without a set chooses its parts by race name.
bool ZELCrowd::dressAndShow(ZELDynamicAvatar& avatar, int sex, bool drawSex, bool newAvatar) {
    ZELData& data = *zelData;
    ZELCrowdRandomSetPtr set;
    std::string setName;
    try {
        // A non-empty pool decides the race through the chosen set, and the sex argument is then
        // ignored.
        if (!randomPool.empty()) {
            setName = randomPool[random().Range(0, static_cast<int>(randomPool.size()))];
            set = ZELCrowdSets::Instance().Get(setName);
            if (!set)
                throw ZELResourceNotFoundException("ZELCrowdSets: Unable to find ZELCrowdRandomSet: " +
                                                   setName);
            RaceDataPtr race = Context().GetRace(set->data.raceID);
            if (!race)
                throw ZELResourceNotFoundException("ZELGlobalContext: Unable to find RaceData: " +
                                                   set->data.raceID);
            data.zelRecipe.SetRace(race);
        } else {
            // The sex is drawn only for re-dressing; a new avatar keeps the one its caller drew. A
            // draw of 0.3 gives 0, male, and 0.5 gives 1, female.
            if (drawSex) sex = random().Range(0.0f, 1.0f) < 0.5f ? 0 : 1;
            data.zelRecipe.SetRace(Context().GetRace(sex == 0 ? "HumanMaleDCS" : "HumanFemaleDCS"));
        }
        // Only for new avatars, because it adds a listener; doing it at each re-dressing would
        // pile up listeners on the same data.
        if (newAvatar) SetZELData();
        if (set) {
            DefineSlots(*set);
        } else {
            DefineSlots();
        }
    } catch (const ZELResourceNotFoundException& e) {
        // insert reports true only for a name not seen before, so a stress test that keeps drawing
        // a broken set logs it once.
        if (reportedSets_.insert(setName).second)
            engine().log().error("ZELCrowd: crowd set " +
                                 (setName.empty() ? std::string("(none)") : setName) + ": " + e.what());
        return false;
    }
    // The extra recipes come after the dressing, which starts the slot list afresh and would drop
    // slots merged earlier.
    AddAdditionalSlots();
    data.zelRecipe.EnsureAllDNAPresent();
    GenerateZELShapes();
    // An empty name leaves the avatar's own controller in place.
    if (!animationController.empty()) avatar.animationController = animationController;
    avatar.Show();
    return true;
}

void ZELCrowd::SetZELData() {
    zelData->atlasResolutionScale = atlasResolutionScale;
    // The listener holds this, so the crowd has to outlive the avatar data that may still raise
    // the event.
    zelData->OnCharacterCreated.add([this](ZELData& d) { CharacterCreatedCallback(d); });
}

void ZELCrowd::GenerateZELShapes() {
    if (!randomDna) return;
    // DNA has to exist before it can be randomised, as RandomizeShape changes existing values and
    // adds no DNA.
    zelData->zelRecipe.EnsureAllDNAPresent();
    RandomizeShape(*zelData, random());
}

void ZELCrowd::AddAdditionalSlots() {
    if (additionalRecipes.empty()) return;
    auto& context = Context();
    std::vector<std::shared_ptr<ZELTextRecipe>> recipes;
    for (const auto& name : additionalRecipes)
        if (auto r = context.GetRecipe(name, false)) recipes.push_back(r);
    zelData->AddAdditionalRecipes(recipes, context, true);
}

// Null stands for no table, and DefineSlots then mixes a colour of its own.
std::shared_ptr<SharedColorTable> ZELCrowd::colorTable(const std::string& name) const {
    if (name.empty()) return nullptr;
    return ZELAssetIndexer::Instance().GetAsset<SharedColorTable>(name);
}

// Settles one skin, shine and hair colour for the whole avatar, then lets the set choose the
// parts. A filled table costs one draw, while mixing costs four for skin and three for hair, so
// changing tables shifts the later draws.
void ZELCrowd::DefineSlots(const ZELCrowdRandomSet& set) {
    engine::Color skin, shine, hair;
    auto skinTable = colorTable(SkinColors);
    if (skinTable && !skinTable->colors.empty()) {
        const OverlayColorData& c =
            skinTable->colors[random().Range(0, static_cast<int>(skinTable->colors.size()))];
        // A table entry gives the skin as its first mask colour and the shine as its third
        // additive colour, with fallbacks for shorter entries.
        skin = c.channelMask.empty() ? engine::Color::white() : c.channelMask[0];
        shine = c.channelAdditiveMask.size() > 2 ? c.channelAdditiveMask[2] : OverlayColorData::EmptyAdditive;
    } else {
        shine = engine::Color::black();
        // One shared brightness plus a small offset per channel keeps the tones related: red and
        // blue lie between 0.45 and 1, green between 0.35 and 1.
        const float t = random().Range(0.1f, 0.6f);
        const float a = random().Range(0.35f, 0.4f);
        const float b = random().Range(0.25f, 0.4f);
        const float c = random().Range(0.35f, 0.4f);
        skin = {t + a, t + b, t + c, 1};
    }
    auto hairTable = colorTable(HairColors);
    if (hairTable && !hairTable->colors.empty()) {
        hair = hairTable->colors[random().Range(0, static_cast<int>(hairTable->colors.size()))].color();
    } else {
        const float r = random().Range(0.1f, 0.9f);
        const float g = random().Range(0.1f, 0.9f);
        const float b = random().Range(0.1f, 0.9f);
        hair = {r, g, b, 1};
    }
    const std::set<std::string> words(keywords.begin(), keywords.end());
    ZELCrowdRandomSet::Apply(*zelData, set.data, skin, hair, shine, words, Context(), random());
}

// Hides an avatar as soon as it is created during a hidden grid; showGrid turns it on again.
void ZELCrowd::CharacterCreatedCallback(ZELData& data) {
    if (generateLotsZEL && hideWhileGeneratingLots) setVisible(data, false);
}

// Only removes the children and sets a flag; onFrame makes the new avatars. A size of 5 by 1
// counts as a grid, while 1 by 1 or the default 0 by 0 asks for a single avatar.
void ZELCrowd::ReplaceAll() {
    if (spawning()) {
        engine().log().warning("Can't replace while spawning.");
        return;
    }
    const auto& children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        engine().destroy(&(*it)->sceneObject());
    if (zelCrowdSize.x > 1 || zelCrowdSize.y > 1) {
        generateLotsZEL = true;
    } else {
        generateZEL = true;
    }
}

void ZELCrowd::RandomizeAll() {
    if (spawning()) {
        engine().log().warning("Can't randomize while spawning.");
        return;
    }
    // The loop runs over a copy, so it does not depend on the live child list while avatars are
    // being rebuilt.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        auto* avatar = child->sceneObject().getComponent<ZELDynamicAvatar>();
        if (!avatar) {
            engine().log().warning("Couldn't find dynamic avatar on child: " + child->sceneObject().name);
            continue;
        }
        avatar->Initialize();
        zelData = avatar->zelData;
        // The 0 is only a placeholder: the sex is drawn when the pool is empty and unused when it
        // is not.
        dressAndShow(*avatar, 0, true, false);
    }
    refreshDefinitions();
}

// Works whatever randomDna says and keeps the clothes. RandomizeShape only writes values, so Dirty
// has to follow for each avatar.
void ZELCrowd::RandomizeAllDna() {
    for (engine::Transform* child : transform().children()) {
        auto* avatar = child->sceneObject().getComponent<ZELDynamicAvatar>();
        if (!avatar || !avatar->zelData) continue;
        RandomizeShape(*avatar->zelData, random());
        avatar->zelData->Dirty(true, false, false);
    }
    refreshDefinitions();
}

void ZELCrowd::ResetSpawnPos() {
    spawnX_ = 0;
    spawnY_ = 0;
}

void ZELCrowd::SpawnOne() {
    replaceWith({1, 1});
}

void ZELCrowd::SpawnGrid() {
    replaceWith(gridSize);
}

// The size and first cell are set before ReplaceAll, which reads the size to choose between one
// avatar and a grid and leaves the cell as it is.
void ZELCrowd::replaceWith(engine::Vector2 size) {
    // While spawning, ReplaceAll only warns: the grid being made keeps its size.
    if (!spawning()) {
        zelCrowdSize = size;
        ResetSpawnPos();
    }
    ReplaceAll();
}

void ZELCrowd::ToggleStressTest() {
    stressTest = !stressTest;
}

// Objects already destroyed are skipped, as are children without avatar data, so an index here
// need not equal the child index.
void ZELCrowd::refreshDefinitions() {
    avatarDefinitions.clear();
    for (engine::Transform* child : transform().children()) {
        if (!child->sceneObject().alive()) continue;
        auto* avatar = child->sceneObject().getComponent<ZELDynamicAvatar>();
        if (avatar && avatar->zelData) avatarDefinitions.push_back(Describe(*avatar->zelData));
    }
}

// A null slot still writes its bar, so slot positions stay comparable. An avatar of race A with an
// empty slot, then slot S with overlay O in opaque white and one DNA value of 0.5, reads
// A||S:O#ffffffff,|dna:128, with the comma kept at the end.
std::string ZELCrowd::Describe(const ZELData& data) {
    std::ostringstream out;
    const ZELRecipe& r = data.zelRecipe;
    out << (r.raceData ? r.raceData->raceName : std::string("None"));
    // Eight hex digits and the closing zero take 9 characters.
    char hex[10];
    for (const SlotDataPtr& slot : r.slotDataList) {
        out << '|';
        if (!slot) continue;
        out << slot->slotName() << ':';
        for (const OverlayDataPtr& o : *slot->overlayList) {
            const engine::Color32 c = engine::toColor32(o->colorData->color());
            std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
            out << o->overlayName() << '#' << hex << ',';
        }
    }
    for (const ZELDnaBase* dna : r.GetAllDna()) {
        out << "|dna:";
        // Values are rounded to steps of 1/255, so tiny float differences do not show: 0.5 * 255 +
        // 0.5 = 128.
        for (float v : dna->Values())
            out << static_cast<int>(v * 255.0f + 0.5f) << ',';
    }
    return out.str();
}

} // namespace avatar
