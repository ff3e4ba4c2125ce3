/*
 * Connects an avatar component to what it is built with: the data on its scene object, a generator
 * and a context, each looked up or made on first need and then kept in a handle. Load and Show
 * both make sure the data exists, put the selected animation controller on the avatar and then
 * mark the data dirty, which leaves the building to the generator. Initialize has to come first,
 * because the later steps write through zelData.
 */
#include "avatar/definition/ZELAvatarBase.h"

#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELGeneratorBuiltin.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace avatar {

void ZELAvatarBase::onFirstFrame() {
    Initialize();
}

void ZELAvatarBase::Initialize() {
    // Once the data is set, further calls change nothing, so an event pointer or generator swapped
    // on the component afterwards does not reach the data.
    if (zelData) return;
    ZELData* data = sceneObject().getComponent<ZELData>();
    if (!data) data = sceneObject().addComponent<ZELData>();
    data->CharacterCreated = CharacterCreated;
    data->CharacterBegun = CharacterBegun;
    data->CharacterDestroyed = CharacterDestroyed;
    data->CharacterUpdated = CharacterUpdated;
    data->CharacterDnaUpdated = CharacterDnaUpdated;
    data->AnimatorStateSaved = AnimatorStateSaved;
    data->AnimatorStateRestored = AnimatorStateRestored;
    if (!zelGenerator) zelGenerator = engine::Handle<ZELGeneratorBase>(FindOrMakeGenerator(engine()));
    data->zelGenerator = zelGenerator;
    // Set last because it is the guard tested at the top: if a step above throws, the next call
    // goes through them all again.
    zelData = engine::Handle<ZELData>(data);
}

ZELGeneratorBase* ZELAvatarBase::FindOrMakeGenerator(engine::Engine& e) {
    // The first generator in object order wins, whatever its concrete type, so the avatars of a
    // scene share it.
    for (const auto& o : e.scene().objects())
        if (auto* g = o->getComponent<ZELGeneratorBase>()) return g;
    engine::SceneObject* o = e.scene().createObject("ZELGenerator");
    auto* merge = o->addComponent<ZELTextureMerge>();
    auto* combiner = o->addComponent<ZELMeshCombiner>();
    // Its helpers are set before its creation hook runs, as a generator from data would have them.
    auto* g = static_cast<ZELGeneratorBuiltin*>(o->addComponentDeferred("ZELGeneratorBuiltin"));
    g->textureMerge = engine::Handle<ZELTextureMerge>(merge);
    g->meshCombiner = engine::Handle<ZELMeshCombiner>(combiner);
    e.scene().awaken(*o);
    return g;
}

ZELContextBase& ZELAvatarBase::Context() {
    // The result is kept in the handle, so a later change of the current context does not move
    // this avatar while that handle is set.
    if (!context) context = ZELContextBase::instance;
    // A context whose first frame has not run yet in this frame is still the scene's context.
    if (!context)
        for (const auto& o : engine().scene().objects())
            if (auto* c = o->getComponent<ZELContextBase>()) {
                context = engine::Handle<ZELContextBase>(c);
                break;
            }
    if (!context) throw engine::EngineError("No avatar context: add a ZELGlobalContext to the scene");
    return *context;
}

void ZELAvatarBase::ApplyAnimationController() {
    RunController(SelectedAnimationController());
    // Done even when RunController returned early, so an Animator that came with the scene also
    // reaches the data.
    if (zelData)
        if (auto* animator = sceneObject().getComponent<engine::Animator>()) zelData->animator = animator;
}

void ZELAvatarBase::RunController(const std::string& name) {
    if (name.empty() || name == appliedController_) return;
    auto* animator = sceneObject().getComponent<engine::Animator>();
    if (animator && appliedController_.empty()) return; // the scene gave the avatar its own
    AnimatorControllerAssetPtr asset = Context().GetAnimatorController(name);
    if (!asset) {
        engine().log().warning("No animation controller called " + name + " for " + sceneObject().name);
        return;
    }
    auto* skeleton = sceneObject().getComponent<engine::SkeletonAnimation>();
    if (!skeleton) {
        // Its clip file is read by its creation hook, so it is set before that runs.
        skeleton =
            static_cast<engine::SkeletonAnimation*>(sceneObject().addComponentDeferred("SkeletonAnimation"));
        skeleton->clipFile = asset->clipFile;
        auto clip = asset->controller.clips.find(asset->controller.defaultState);
        if (clip != asset->controller.clips.end()) skeleton->clip = clip->second;
        engine().scene().awaken(sceneObject());
    }
    if (!animator) animator = sceneObject().addComponent<engine::Animator>();
    animator->setController(asset->controller);
    // Recorded only on success: a name the context did not have is looked up again at the next
    // call.
    appliedController_ = name;
}

void ZELAvatarBase::Load(const ZELRecipe& zelRecipe) {
    Load(zelRecipe, {});
}

void ZELAvatarBase::Load(const ZELRecipe& zelRecipe,
                         const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes) {
    Initialize();
    ApplyAnimationController();
    ZELData& data = *zelData;
    data.zelRecipe.SetRace(zelRecipe.raceData);
    data.zelRecipe.SetSlots(zelRecipe.slotDataList);
    data.zelRecipe.sharedColors = zelRecipe.sharedColors;
    if (!zelAdditionalRecipes.empty()) data.AddAdditionalRecipes(zelAdditionalRecipes, Context(), true);
    // Follows the race, the slots and the additional recipes so that it works on the finished
    // recipe.
    data.zelRecipe.EnsureAllDNAPresent();
    data.Dirty(true, true, true);
}

void ZELAvatarBase::Hide() {
    // Unlike Show this makes no data: without any there is nothing to hide.
    if (zelData) zelData->Hide();
}

void ZELAvatarBase::Show() {
    Initialize();
    ApplyAnimationController();
    zelData->Dirty(true, true, true);
}

} // namespace avatar
