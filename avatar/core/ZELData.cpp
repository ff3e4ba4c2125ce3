/*
 * Carries an avatar through its builds: changes raise dirty flags and queue it at a generator, and
 * the build steps then check the recipe, run the race's DNA converters on the skeleton and raise
 * the events. The dirty flag guards the queue: Dirty() sets it, and Validate() clears it on
 * failure just as FireCharacterCompletedEvents() does at the end. Membership of a generator's list
 * is a handle to the list plus an iterator to the avatar's own node, and the two must change
 * together.
 */
#include "avatar/core/ZELData.h"

#include "avatar/core/RecipeUnpacker.h"
#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/core/ZELUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace avatar {

ZELData::ZELData() = default;

// Defined here so that every user of the class links this file and its registration.
ZELData& ZELData::CreateOnRig(engine::Scene& scene, const RaceDataPtr& race, const ZelTPose& pose,
                              const std::string& name) {
    engine::SceneObject* object = scene.createObject(name);
    auto* data = object->addComponent<ZELData>();
    engine::SceneObject* root = ZELSkeleton::BuildRig(scene, pose, &object->transform());
    data->skeleton = std::make_unique<ZELSkeleton>(root->transform());
    data->zelRecipe.SetRace(race);
    return *data;
}

ZELData::~ZELData() {
    RemoveFromList();
}

void ZELData::onDetach() {
    // Listeners run first, while the avatar is still in its generator's list.
    CharacterDestroyed->Invoke(*this);
    if (ZELGeneratorBase* g = zelGenerator.get()) g->removeZEL(*this);
    RemoveFromList();
}

void ZELData::Dirty(bool dnaDirty, bool textureDirty, bool meshDirty) {
    // OR-ing keeps earlier requests: a texture change followed by a mesh change before the build
    // leaves both flags set.
    isShapeDirty |= dnaDirty;
    isTextureDirty |= textureDirty;
    isMeshDirty |= meshDirty;
    Dirty();
}

void ZELData::Dirty() {
    // The flag counts only while the generator lives. If the handle reads empty, the flag is left
    // over from a generator that is gone, so the avatar looks for another and queues again.
    if (dirty && zelGenerator) return;
    dirty = true;
    if (!zelGenerator) {
        for (const auto& o : engine().scene().objects())
            if (auto* g = o->getComponent<ZELGeneratorBase>()) {
                zelGenerator = engine::Handle<ZELGeneratorBase>(g);
                break;
            }
    }
    if (ZELGeneratorBase* g = zelGenerator.get()) {
        g->addDirtyZEL(*this);
    } else {
        // Nothing can build it; leave it unqueued so that a later generator can take it.
        dirty = false;
        engine().log().devWarning("ZELData.Dirty: no generator in the scene for " + sceneObject().name);
    }
}

void ZELData::AddAdditionalRecipes(const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes,
                                   ZELContextBase& context, bool mergeMatchingOverlays) {
    for (const auto& r : zelAdditionalRecipes) {
        if (!r) continue;
        // Each recipe is unpacked on its own and merged in list order, so a later one merges into
        // the result of those before it.
        ZELRecipe extra = RecipeUnpacker::Unpack(r->recipeString, context, r->name);
        zelRecipe.Merge(extra, mergeMatchingOverlays);
    }
}

bool ZELData::Validate() {
    if (zelRecipe.IsValid()) return true;
    if (engine().log().developmentBuild)
        engine().log().error(std::string("ZELData.Validate: the recipe of ") + sceneObject().name +
                             (zelRecipe.raceData ? " has no slots" : " has no race"));
    // It leaves the queue unbuilt; a later change may queue it again.
    dirty = false;
    return false;
}

std::vector<engine::SkinnedMeshRenderer*> ZELData::GetRenderers() const {
    std::vector<engine::SkinnedMeshRenderer*> out;
    // Only direct children are searched; a renderer deeper in the hierarchy is not found, and so
    // Show() and Hide() do not reach it.
    for (engine::Transform* c : transform().children())
        // By type name: the data itself needs no link to the renderer's code.
        if (auto* r = c->sceneObject().getComponent("SkinnedMeshRenderer"))
            out.push_back(static_cast<engine::SkinnedMeshRenderer*>(r));
    return out;
}

void ZELData::Show() {
    for (auto* r : GetRenderers())
        r->enabled = true;
}

void ZELData::Hide() {
    for (auto* r : GetRenderers())
        r->enabled = false;
}

void ZELData::FireCharacterBegunEvents() {
    CharacterBegun->Invoke(*this);
}

// Runs one action of each converter, in the order of the race's list. A converter without an
// action for this phase is passed over silently, before its DNA is looked up; one whose DNA set
// the recipe lacks is logged and skipped, and the rest still run.
void ZELData::applyDna(bool preApply) {
    if (!zelRecipe.raceData || !skeleton) return;
    for (const auto& converter : zelRecipe.raceData->dnaConverterList) {
        if (!converter) continue;
        const auto& action = preApply ? converter->PreApplyDnaAction() : converter->ApplyDnaAction();
        if (!action) continue;
        if (!zelRecipe.GetDna(converter->DNATypeHash())) {
            engine().log().devWarning("Cannot apply dna: " + converter->DNAType().name);
            continue;
        }
        action(*this, *skeleton);
    }
}

void ZELData::PreApplyDNA() {
    applyDna(true);
}

// Bones are addressed by the hash of their name, and position, rotation and scale are all
// overwritten, so offsets from an earlier build do not add up on the bones the pose lists.
void ZELData::GotoTPose() {
    if (!skeleton || !zelRecipe.raceData || !zelRecipe.raceData->TPose) return;
    for (const auto& b : zelRecipe.raceData->TPose->boneInfo) {
        const std::int32_t hash = ZELUtils::StringToHash(b.name);
        skeleton->SetPosition(hash, b.position);
        skeleton->SetRotation(hash, b.rotation);
        skeleton->SetScale(hash, b.scale);
    }
}

void ZELData::ApplyDNA() {
    applyDna(false);
}

void ZELData::FireDNAAppliedEvents() {
    CharacterBeforeDnaUpdated->Invoke(*this);
    CharacterDnaUpdated->Invoke(*this);
}

void ZELData::FireUpdatedEvent(bool cancelled) {
    CharacterBeforeUpdated->Invoke(*this);
    // A cancelled first build leaves built_ false, so the created events wait for the first call
    // that is not cancelled. The flag is set before they fire, so their listeners already see
    // hasBeenBuilt() as true and a nested call cannot raise them twice.
    if (!built_ && !cancelled) {
        built_ = true;
        CharacterCreated->Invoke(*this);
        OnCharacterCreated.invoke(*this);
    }
    CharacterUpdated->Invoke(*this);
}

void ZELData::FireCharacterCompletedEvents() {
    // The shape, texture, mesh and atlas flags are not touched here.
    dirty = false;
}

void ZELData::MoveToList(ZELDataList& list) {
    ZELDataList* current = list_.get();
    if (current == &list) return;
    if (current) {
        // Splicing moves the node itself, so node_ stays valid and now points into the new list;
        // push_back below is for an avatar that is in no living list.
        list.splice(list.end(), *current, node_);
    } else {
        list.push_back(engine::Handle<ZELData>(this));
        node_ = std::prev(list.end());
    }
    list_ = engine::Handle<ZELDataList>(&list);
}

void ZELData::RemoveFromList() {
    // If the list is gone, its nodes went with it and node_ must not be used. Resetting the handle
    // makes a second call harmless, as when the destructor follows onDetach().
    if (ZELDataList* current = list_.get()) current->erase(node_);
    list_.reset();
}

static const auto reg = engine::ComponentType<ZELData>("ZELData")
                            .field("characterHeight", &ZELData::characterHeight)
                            .field("characterRadius", &ZELData::characterRadius)
                            .field("characterMass", &ZELData::characterMass)
                            .field("atlasResolutionScale", &ZELData::atlasResolutionScale);

} // namespace avatar
