/*
 * Answers from an override when one is set, otherwise from the platform the code was built for.
 */
#include "engine/platform/Platform.h"

namespace engine {

namespace {
std::optional<bool>& mobileOverride() {
    static std::optional<bool> o;
    return o;
}
} // namespace

bool isMobilePlatform() {
    // Tests whether a value is present, so an override of false counts too.
    if (mobileOverride()) return *mobileOverride();
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

void overrideMobilePlatform(std::optional<bool> mobile) {
    mobileOverride() = mobile;
}

} // namespace engine
