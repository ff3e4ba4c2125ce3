#pragma once

#include <string>
#include <vector>

namespace avatar {

/// `avatar render`: builds an avatar from a definition and writes a PNG of it, headless.
/// Arguments: DEFINITION OUT.png [--width W] [--height H] [--frames N]; DEFINITION is a file
/// holding compressed or JSON definition text, or the text itself; a scene
/// file (JSON with "objects") is drawn through its own cameras instead. Returns the exit code.
int RenderAvatarCommand(const std::vector<std::string>& args);

} // namespace avatar
