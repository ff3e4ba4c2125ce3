#pragma once

#include <string>
#include <vector>

namespace avatar {

/// `avatar export DEFINITION OUT.glb [--frames N]`: builds the avatar the definition describes,
/// headless, and writes it as binary glTF with the definition inside. Returns the exit code.
int ExportAvatarCommand(const std::vector<std::string>& args);

} // namespace avatar
