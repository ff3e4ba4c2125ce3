/*
 * Supplies the buttock-specific bones, axes and spring settings for the shared element behaviour.
 * GetSkeleton also stores the gender of the recognised race, and SetAxes later reads it, so the
 * race has to be looked up before the axes are set.
 */
#include "avatar/motion/ZEL_JiggleButt.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZEL_JiggleButt>("ZEL_JiggleButt")
                     .field("_buttStiffness", &ZEL_JiggleButt::_buttStiffness)
                     .field("_buttMass", &ZEL_JiggleButt::_buttMass)
                     .field("_buttDamping", &ZEL_JiggleButt::_buttDamping)
                     .field("_buttGravity", &ZEL_JiggleButt::_buttGravity)
                     .field("_buttSquashAndStretch", &ZEL_JiggleButt::_buttSquashAndStretch)
                     .field("_buttFrontStretch", &ZEL_JiggleButt::_buttFrontStretch)
                     .field("_buttSideStretch", &ZEL_JiggleButt::_buttSideStretch);
}

// Positional values again: side stretch precedes front stretch.
JiggleSpringSettings ZEL_JiggleButt::Settings() const {
    return {_buttStiffness,        _buttMass,        _buttDamping,     _buttGravity,
            _buttSquashAndStretch, _buttSideStretch, _buttFrontStretch};
}

// The remembered gender is not copied, as it follows from the target's own race and not from the
// settings.
void ZEL_JiggleButt::CopySettings(const ZEL_JiggleButt& from) {
    _buttStiffness = from._buttStiffness;
    _buttMass = from._buttMass;
    _buttDamping = from._buttDamping;
    _buttGravity = from._buttGravity;
    _buttSquashAndStretch = from._buttSquashAndStretch;
    _buttFrontStretch = from._buttFrontStretch;
    _buttSideStretch = from._buttSideStretch;
}

std::string ZEL_JiggleButt::GetSkeleton(const std::string& name) {
    JiggleRace race = JiggleRaceOf(name);
    // A race outside the table has an empty gender, so the last known one stays, or "female" if
    // none was ever recognised.
    if (!race.gender.empty()) _gender = race.gender;
    return race.skeleton;
}

const std::array<const char*, 4>& ZEL_JiggleButt::RegionBones() const {
    static const std::array<const char*, 4> names = {"LeftGluteus", "RightGluteus", "GluteusAdjust_L",
                                                     "GluteusAdjust_R"};
    return names;
}

void ZEL_JiggleButt::SetAxes(JiggleElement& jiggler) const {
    const std::string& name = jiggler.Bone->name();
    jiggler.BoneAxis = {0, 0, -1};
    // Only the Gluteus bones depend on gender. The GluteusAdjust bones fall to the other branch,
    // with the opposite up direction and one fixed rotation.
    if (name == "LeftGluteus" || name == "RightGluteus") {
        jiggler.UpDirection = {1, 0, 0};
        // Any gender text other than exactly "female" selects the second rotation.
        jiggler.ExtraRotation =
            _gender == "female" ? engine::Vector3{-67, 180, -90} : engine::Vector3{20, 45, -90};
    } else {
        jiggler.UpDirection = {-1, 0, 0};
        jiggler.ExtraRotation = {-90, 0, 90};
    }
}

} // namespace avatar
