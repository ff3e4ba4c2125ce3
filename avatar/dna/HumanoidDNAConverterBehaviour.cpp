/*
 * Compiles written bone rows into hashed, parsed ones and applies them to an avatar. Constructing
 * a converter fills the shared hash fields once; Compile resolves each row's bone through HashOf
 * and parses its formulas, and ApplyRows later evaluates them against the avatar's DNA in row
 * order. Two of the x results are kept on the way and feed the height and mass written at the end.
 */
#include "avatar/dna/HumanoidDNAConverterBehaviour.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELSkeleton.h"
#include "avatar/core/ZELUtils.h"

#include <stdexcept>
#include <string>

namespace avatar {

namespace {

struct BoneName {
    std::int32_t* field;
    std::string_view name;
};

const BoneName BoneNames[HumanoidDNAConverterBehaviour::BoneCount] = {
#define ZEL_BONE_NAME(field, bone) {&HumanoidDNAConverterBehaviour::field, bone},
    ZEL_HUMANOID_BONES(ZEL_BONE_NAME)
#undef ZEL_BONE_NAME
};

} // namespace

HumanoidDNAConverterBehaviour::HumanoidDNAConverterBehaviour() {
    dnaType_ = ZELDnaHumanoid::Type();
    // The qualified call names this class's version; a virtual call from a constructor would not
    // reach a derived override either.
    HumanoidDNAConverterBehaviour::Prepare();
}

void HumanoidDNAConverterBehaviour::Prepare() {
    if (builtHashes) return;
    for (const BoneName& b : BoneNames)
        *b.field = ZELUtils::StringToHash(b.name);
    // Set last, so a throw in the loop leaves the next constructor to start over.
    builtHashes = true;
}

// Hashes the name afresh instead of reading the field, so it works before Prepare has run.
std::int32_t HumanoidDNAConverterBehaviour::HashOf(std::string_view boneName) {
    for (const BoneName& b : BoneNames)
        if (b.name == boneName) return ZELUtils::StringToHash(b.name);
    throw std::invalid_argument("not a humanoid converter bone: " + std::string(boneName));
}

std::vector<HumanoidDNAConverterBehaviour::BoneRow>
HumanoidDNAConverterBehaviour::Compile(std::span<const BoneRowSpec> rows,
                                       std::span<const BoneRowSpec> overrides) {
    std::vector<BoneRow> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoneRowSpec* spec = &rows[i];
        if (spec->number != static_cast<int>(i) + 1)
            throw std::logic_error("converter row " + std::to_string(spec->number) + " is out of order");
        // The scan does not stop at a match, so of two overrides with one number the later wins.
        for (const BoneRowSpec& o : overrides)
            if (o.number == spec->number) spec = &o;
        out.push_back({HashOf(spec->bone), spec->op, DnaFormula::parse(spec->x), DnaFormula::parse(spec->y),
                       DnaFormula::parse(spec->z)});
    }
    return out;
}

void HumanoidDNAConverterBehaviour::ApplyRows(const std::vector<BoneRow>& rows, const Measures& m,
                                              ZELData& data, ZELSkeleton& skeleton) {
    const ZELDnaHumanoid* dna = data.GetDna<ZELDnaHumanoid>();
    if (!dna) throw std::invalid_argument("humanoid DNA converter: the avatar has no humanoid DNA");
    const RaceData* race = data.zelRecipe.raceData.get();
    if (!race) throw std::invalid_argument("humanoid DNA converter: the avatar's recipe has no race");

    const auto values = dna->toArray();
    const float* v = values.data();
    // Stays 1, the neutral factor, when the table ends before the row that supplies it.
    float overallScale = 1.0f;
    float lowerBackScale = 1.0f;
    // Counts from 1 to match the written row numbers, which Compile has checked and then dropped.
    int number = 0;
    for (const BoneRow& row : rows) {
        ++number;
        const float x = row.x.evaluate(v, 0.0f);
        const engine::Vector3 value{x, row.y.evaluate(v, x), row.z.evaluate(v, x)};
        switch (row.op) {
        case BoneOp::SetScale:
            skeleton.SetScale(row.hash, value);
            break;
        case BoneOp::SetRotation:
            skeleton.SetRotation(row.hash, engine::Quaternion::euler(value));
            break;
        case BoneOp::SetPositionRelative:
            skeleton.SetPositionRelative(row.hash, value, 1.0f);
            break;
        }
        if (number == OverallScaleRow) overallScale = x;
        if (number == LowerBackScaleRow) lowerBackScale = x;
    }

    float muscle = m.radiusMuscle * (dna->upperMuscle - 0.5f);
    if (m.clampRadiusMuscle) muscle = muscle < 0.0f ? 0.0f : (muscle > 1.0f ? 1.0f : muscle);
    // With both scales at 1 and feetSize 0.5, the height is raceHeight * 1.025; a lower back scale
    // of 1.5 makes it raceHeight * 1.325.
    data.characterHeight = race->raceHeight * overallScale * (0.425f + 0.6f * lowerBackScale) +
                           m.heightFeet * (dna->feetSize - 0.5f);
    data.characterRadius = race->raceRadius + m.radiusHeight * (dna->height - 0.5f) + muscle;
    data.characterMass = race->raceMass * overallScale + m.massUpperWeight * dna->upperWeight +
                         m.massLowerWeight * dna->lowerWeight;
}

} // namespace avatar
