#pragma once

#include <optional>

namespace engine {

/// True when the app runs on a phone or tablet platform (an Android build), false on a desktop.
bool isMobilePlatform();
/// Makes isMobilePlatform answer `mobile` (a desktop run laid out as on a phone, or a test);
/// nullopt returns to the build's own answer.
void overrideMobilePlatform(std::optional<bool> mobile);

} // namespace engine
