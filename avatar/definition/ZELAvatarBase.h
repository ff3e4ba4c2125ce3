#pragma once

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELGeneratorBase.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

class ZELContextBase;

/// Base of the avatar components: the context names resolve through, the built data, the
/// generator and the avatar events that the data takes over at its first initialisation.
class ZELAvatarBase : public engine::Behaviour {
public:
    engine::Handle<ZELContextBase> context;
    /// Absent until the first build has begun.
    engine::Handle<ZELData> zelData;
    engine::Handle<ZELGeneratorBase> zelGenerator;
    /// Name of the animation controller given to the built avatar.
    std::string animationController;

    ZELDataEventPtr CharacterCreated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterBegun = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterDestroyed = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterDnaUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr AnimatorStateSaved = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr AnimatorStateRestored = std::make_shared<ZELDataEvent>();

    void onFirstFrame() override;
    /// Builds the avatar from `zelRecipe` at the generator in a later frame.
    virtual void Load(const ZELRecipe& zelRecipe);
    virtual void Load(const ZELRecipe& zelRecipe,
                      const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes);
    virtual void Hide();
    /// Queues the avatar for a full build from its data's recipe.
    virtual void Show();

    /// Makes the data when there is none: it takes over the events and the generator.
    void Initialize();
    /// The scene's first generator; a scene without one gets a "ZELGenerator" object with a
    /// generator, a texture merge and a mesh combiner.
    static ZELGeneratorBase* FindOrMakeGenerator(engine::Engine& e);
    /// The avatar's context, or the current one.
    ZELContextBase& Context();

    /// The controller the built avatar runs: `animationController`.
    virtual std::string SelectedAnimationController() const { return animationController; }
    /// Gives the avatar an Animator and a SkeletonAnimation running the selected controller, in
    /// its default state. An Animator the avatar already had from elsewhere is left alone, and
    /// the same controller again changes nothing, so a rebuild does not restart the clip.
    /// Whichever Animator the avatar runs becomes its data's `animator`.
    void ApplyAnimationController();

private:
    void RunController(const std::string& name);

    /// The controller put on the avatar by ApplyAnimationController ("" while none is).
    std::string appliedController_;
};

} // namespace avatar
