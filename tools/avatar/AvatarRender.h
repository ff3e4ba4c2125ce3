#pragma once

#include <string>
#include <vector>

namespace avatar {

/// `avatar render`: draws avatars headless into a PNG.
///   render INPUT OUT.png [--view front|back|side|portrait] [--width W] [--height H] [--frames N]
///   render --sheet N [--seed S] OUT.png [--width W] [--height H] [--frames N]
/// INPUT is a definition file in any form the tool reads, definition text, or a scene file
/// (JSON with "objects", drawn through its own cameras). The avatar is built until every
/// generator is idle (`--frames` caps the frames that may take) and framed head to toe, or head
/// and shoulders for the portrait. A sheet is N random avatars in a grid, each cell W x H.
/// Returns the exit code.
int RenderAvatarCommand(const std::vector<std::string>& args);

} // namespace avatar
