/*
 * Supplies the breast-specific parts of the shared element behaviour: which bones to look for, how
 * each is oriented and which spring settings apply. The bone names cover two naming schemes, and
 * SetAxes chooses between their rotations by the skeleton name held in the base class.
 */
#include "avatar/motion/ZEL_JiggleBreasts.h"

#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZEL_JiggleBreasts>("ZEL_JiggleBreasts")
                     .field("_breastStiffness", &ZEL_JiggleBreasts::_breastStiffness)
                     .field("_breastMass", &ZEL_JiggleBreasts::_breastMass)
                     .field("_breastDamping", &ZEL_JiggleBreasts::_breastDamping)
                     .field("_breastGravity", &ZEL_JiggleBreasts::_breastGravity)
                     .field("_breastSquashAndStretch", &ZEL_JiggleBreasts::_breastSquashAndStretch)
                     .field("_breastFrontStretch", &ZEL_JiggleBreasts::_breastFrontStretch)
                     .field("_breastSideStretch", &ZEL_JiggleBreasts::_breastSideStretch);
}

// The values are positional, with side stretch ahead of front stretch, unlike the order of the
// fields.
JiggleSpringSettings ZEL_JiggleBreasts::Settings() const {
    return {_breastStiffness,        _breastMass,        _breastDamping,     _breastGravity,
            _breastSquashAndStretch, _breastSideStretch, _breastFrontStretch};
}

// Leaves elements and their motion alone; a new tunable has to be added here, in Settings and in
// the registration above.
void ZEL_JiggleBreasts::CopySettings(const ZEL_JiggleBreasts& from) {
    _breastStiffness = from._breastStiffness;
    _breastMass = from._breastMass;
    _breastDamping = from._breastDamping;
    _breastGravity = from._breastGravity;
    _breastSquashAndStretch = from._breastSquashAndStretch;
    _breastFrontStretch = from._breastFrontStretch;
    _breastSideStretch = from._breastSideStretch;
}

// The array is a function-local static because callers receive a reference that must outlive the
// call.
const std::array<const char*, 4>& ZEL_JiggleBreasts::RegionBones() const {
    static const std::array<const char*, 4> names = {"LeftOuterBreast", "RightOuterBreast",
                                                     "PectoralAdjust_L", "PectoralAdjust_R"};
    return names;
}

// Needs jiggler.Bone to be set and _skeleton to be current, since both decide the rotation.
void ZEL_JiggleBreasts::SetAxes(JiggleElement& jiggler) const {
    jiggler.BoneAxis = {0, 0, 1};
    jiggler.UpDirection = {-1, 0, 0};
    const std::string& name = jiggler.Bone->name();
    // Left and right mirror each other around -90 on the last angle: -67 and -113 are 23 away from
    // it, -76 and -104 are 14 away. A name other than the left one tested gets the right-hand
    // value.
    if (_skeleton == "q4z")
        jiggler.ExtraRotation =
            name == "PectoralAdjust_L" ? engine::Vector3{45, 0, -67} : engine::Vector3{45, 0, -113};
    else
        jiggler.ExtraRotation =
            name == "LeftOuterBreast" ? engine::Vector3{70, 0, -76} : engine::Vector3{70, 0, -104};
}

} // namespace avatar
