#pragma once

#include "avatar/crowd/ZELCrowdRandomSet.h"
#include "avatar/crowd/ZELRandom.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace avatar {

class ZELContextBase;
struct SharedColorTable;

/// Spawns random avatars, one or a whole grid, as children of its scene object; re-dresses and
/// re-shapes them, and can keep re-dressing them whenever the generator is idle (stress test).
/// Every draw comes from the engine's random source, so a seed fixes the crowd.
class ZELCrowd : public engine::Behaviour {
public:
    ZELCrowd();

    /// Crowd set names; one is picked at random per avatar.
    std::vector<std::string> randomPool;
    engine::Handle<ZELGeneratorBase> generator;
    /// Resolves race names; the current context when unset.
    engine::Handle<::avatar::ZELContextBase> ZELContextBase;
    std::string animationController;
    float atlasResolutionScale = 1.0f;
    bool generateZEL = false;
    bool generateLotsZEL = false;
    bool hideWhileGeneratingLots = false;
    bool stressTest = false;
    /// Grid size in avatars: x columns, y rows.
    engine::Vector2 zelCrowdSize{0, 0};
    bool randomDna = false;
    /// Names of recipes merged into every avatar.
    std::vector<std::string> additionalRecipes;
    /// Grid spacing in world units; 0 or less becomes 1 at creation.
    float space = 1.0f;
    engine::Handle<engine::Transform> zeroPoint;
    /// Names of colour tables (SharedColorTable assets) to draw skin and hair colours from.
    std::string SkinColors;
    std::string HairColors;
    std::vector<std::string> keywords;
    ZELDataEventPtr CharacterCreated = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterDestroyed = std::make_shared<ZELDataEvent>();
    ZELDataEventPtr CharacterUpdated = std::make_shared<ZELDataEvent>();
    /// Every avatar made gets a level-of-detail behaviour (ZELSimpleLOD), so that avatars small
    /// on screen draw and cast shadows with their slots' coarser meshes.
    bool levelsOfDetail = true;
    /// The grid the "spawn a grid" button asks for.
    engine::Vector2 gridSize{5, 4};
    /// Per avatar child, in order: its race, slots with overlays and colours, and DNA as text,
    /// refreshed whenever the crowd changes an avatar, so that runs can be compared.
    std::vector<std::string> avatarDefinitions;

    void onCreated() override;
    void onFrame() override;

    void GenerateOneZEL(int sex);
    void GenerateZEL(int sex, engine::Vector3 position);
    void ReplaceAll();
    void RandomizeAll();
    void RandomizeAllDna();
    void ResetSpawnPos();
    /// Random body DNA for one avatar's data (no rebuild).
    static void RandomizeShape(ZELData& data, ZELRandom& random);

    /// Button operations: the crowd replaced by one avatar or by a grid of gridSize; the stress
    /// test on or off.
    void SpawnOne();
    void SpawnGrid();
    void ToggleStressTest();

    /// The next grid cell.
    int spawnX() const { return spawnX_; }
    int spawnY() const { return spawnY_; }
    /// The data of the avatar made last.
    ZELData* lastData() const { return zelData.get(); }
    /// Draws from `random` instead of the engine's source (tests script the draws).
    void SetRandom(ZELRandom* random) { random_ = random; }

    /// The description text of one avatar, as listed in avatarDefinitions.
    static std::string Describe(const ZELData& data);

protected:
    virtual void SetZELData();
    virtual void GenerateZELShapes();

private:
    ZELRandom& random();
    ZELGeneratorBase& Generator();
    ::avatar::ZELContextBase& Context();
    bool spawning() const { return generateZEL || generateLotsZEL; }
    /// Race, (for a new avatar) its data settings, dressing, additional slots, shape, controller
    /// and Show for zelData and its avatar; with drawSex a sex is drawn when no set applies.
    /// False (logged once per set) when a set names assets that do not exist.
    bool dressAndShow(ZELDynamicAvatar& avatar, int sex, bool drawSex, bool newAvatar);
    void DefineSlots(const ZELCrowdRandomSet& set);
    void DefineSlots();
    void AddAdditionalSlots();
    void CharacterCreatedCallback(ZELData& data);
    void showGrid();
    void replaceWith(engine::Vector2 size);
    void refreshDefinitions();
    std::shared_ptr<SharedColorTable> colorTable(const std::string& name) const;

    engine::Handle<ZELData> zelData;
    int spawnX_ = 0;
    int spawnY_ = 0;
    ZELRandom* random_ = nullptr;
    std::unique_ptr<ZELEngineRandom> engineRandom_;
    std::set<std::string> reportedSets_;
};

} // namespace avatar
