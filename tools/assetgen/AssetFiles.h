#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace assetgen {

using Json = nlohmann::ordered_json;

Json vec(engine::Vector3 v);
Json quat(engine::Quaternion q);

/// Writes `j` indented, creating the folder.
void writeJson(const std::filesystem::path& file, const Json& j);

} // namespace assetgen
