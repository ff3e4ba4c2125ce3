#pragma once

#include "avatar/core/ZELDataEvent.h"
#include "avatar/core/ZELRecipe.h"
#include "avatar/core/ZELSkeleton.h"
#include "avatar/core/ZELTextureMerge.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Texture;
} // namespace engine

namespace avatar {

class ZELContextBase;
class ZELGeneratorBase;
class ZELData;

/// A generator's list of avatars. Each avatar keeps a handle to the list its node is in, which
/// reads as empty once the list (with its generator) is gone; so the engine's object comes last,
/// to be destroyed first.
class ZELDataList : public std::list<engine::Handle<ZELData>>, public engine::Object {};

/// One material of a built avatar: its atlas (one texture per colour channel) and where each
/// slot's texture area lies in it.
struct ZELGeneratedMaterial {
    std::string materialName;
    std::shared_ptr<engine::Material> material;
    /// Channel 0 is the albedo atlas.
    std::vector<std::shared_ptr<engine::Texture>> atlases;
    /// Per slot position of the recipe: the slot's area in texture coordinates (v from the bottom);
    /// zero size for slots of other materials.
    std::vector<engine::Rect> slotRects;
    /// The layers the normal atlas (channel 1) was made of, set once it is complete. Colours
    /// never tint normals, so a later build that lays the same layers on an atlas of the same
    /// size (a change of colours only) keeps that atlas instead of merging it again.
    std::optional<std::vector<NormalLayer>> normalLayers;
};

/// The meshes the mesh combiner made for one renderer, one per level of detail, finest first
/// (as many as the most detailed of its slots brings); the renderer gets level 0.
struct ZELMeshLevels {
    engine::Handle<engine::SkinnedMeshRenderer> renderer;
    std::vector<std::shared_ptr<engine::Mesh>> levels;
};

/// A built avatar: its recipe, its skeleton, its generated materials and renderers, the body
/// measures its DNA gives, its dirty flags and events. It lives on the avatar's scene object
/// and dies with it.
class ZELData : public engine::Behaviour {
public:
    ZELData();
    ~ZELData() override;

    /// A bare avatar for converter work: a new object named `name` with its data, the rig of
    /// `pose` under it as its skeleton, and `race` as its recipe's race.
    static ZELData& CreateOnRig(engine::Scene& scene, const RaceDataPtr& race, const ZelTPose& pose,
                                const std::string& name = "Avatar");

    ZELRecipe zelRecipe;
    std::unique_ptr<ZELSkeleton> skeleton;
    /// The avatar's animation component, when it has one.
    engine::Handle<engine::Component> animator;
    /// Metres; written by the race's DNA converters.
    float characterHeight = 2.0f;
    /// Metres.
    float characterRadius = 0.25f;
    /// Kilograms.
    float characterMass = 50.0f;

    bool isShapeDirty = false;
    bool isTextureDirty = false;
    bool isMeshDirty = false;
    /// The atlas layout changed, so the mesh's texture coordinates must be remapped.
    bool isAtlasDirty = false;
    /// Set while the avatar waits at (or is being built by) its generator; an avatar whose
    /// generator is gone waits no more.
    bool dirty = false;
    /// False until the first build has finished.
    bool hasBeenBuilt() const { return built_; }

    /// The generator that builds this avatar; the scene's first generator when left empty.
    engine::Handle<ZELGeneratorBase> zelGenerator;
    /// Scale of the avatar's texture areas in its atlas.
    float atlasResolutionScale = 1.0f;
    std::vector<ZELGeneratedMaterial> generatedMaterials;
    /// Per renderer, from the last mesh build.
    std::vector<ZELMeshLevels> meshLevels;

    ZELDataEventPtr CharacterCreated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterBegun = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterDestroyed = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterBeforeUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterDnaUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterBeforeDnaUpdated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr AnimatorStateSaved = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr AnimatorStateRestored = std::make_shared<ZELDataEvent>();
    /// Raised once, when the avatar has been built for the first time.
    engine::Event<ZELData&> OnCharacterCreated;

    /// The recipe's DNA set of type T, or nullptr.
    template <class T> T* GetDna() const {
        static const std::int32_t hash = T().DNATypeHash();
        return dynamic_cast<T*>(zelRecipe.GetDna(hash));
    }

    /// ORs the flags into the dirty flags and queues the avatar at its generator.
    void Dirty(bool dnaDirty, bool textureDirty, bool meshDirty);
    /// Queues the avatar unless it is already waiting.
    virtual void Dirty();

    /// Merges the slots of further recipes into the recipe.
    void AddAdditionalRecipes(const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes,
                              ZELContextBase& context, bool mergeMatchingOverlays);
    /// False (with a development-build error) when the recipe has no race or no slot; the
    /// avatar then leaves the queue unbuilt.
    bool Validate();
    /// Shows the renderers.
    void Show();
    void Hide();
    std::vector<engine::SkinnedMeshRenderer*> GetRenderers() const;
    /// None: atlases are made in memory and never lose their contents.
    engine::Texture* GetFirstRenderTexture() const { return nullptr; }

    // The steps of a build, in the order the generator calls them.
    void FireCharacterBegunEvents();
    void PreApplyDNA();
    void GotoTPose();
    void ApplyDNA();
    void FireDNAAppliedEvents();
    /// Before-update, then created (first build not cancelled), then updated events.
    void FireUpdatedEvent(bool cancelled);
    /// The build is over: the queued flag clears.
    void FireCharacterCompletedEvents();

    /// Moves this avatar's node into `list` (out of the list it was in).
    void MoveToList(ZELDataList& list);
    /// Takes the node out of its list.
    void RemoveFromList();
    /// The list the node is in, or nullptr.
    const ZELDataList* currentList() const { return list_.get(); }

    /// Raises CharacterDestroyed and leaves the generator's lists.
    void onDetach() override;

private:
    void applyDna(bool preApply);

    bool built_ = false;
    engine::Handle<ZELDataList> list_;
    /// Valid while list_ reads as present.
    ZELDataList::iterator node_;
};

} // namespace avatar
