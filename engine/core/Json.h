#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

using Json = nlohmann::json;

/// `j` as it may appear in a message: scalars and short flat lists as written, anything larger
/// or nested as a short description, so that no message grows with (or recurses into) the data.
std::string jsonPreview(const Json& j);

// Value types read and write as arrays of numbers: [x, y], [x, y, z], [r, g, b, a].
// Every number must be finite and fit a float; the bytes of a Color32 are whole numbers 0..255.
// Rotations are written as Euler angles [x, y, z] in degrees; four numbers read as a quaternion.
void to_json(Json& j, const Vector2& v);
void from_json(const Json& j, Vector2& v);
void to_json(Json& j, const Vector3& v);
void from_json(const Json& j, Vector3& v);
void to_json(Json& j, const Vector4& v);
void from_json(const Json& j, Vector4& v);
void to_json(Json& j, const Quaternion& q);
void from_json(const Json& j, Quaternion& q);
void to_json(Json& j, const Color& c);
/// Accepts [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
void from_json(const Json& j, Color& c);
void to_json(Json& j, const Color32& c);
void from_json(const Json& j, Color32& c);
void to_json(Json& j, const Rect& r);
void from_json(const Json& j, Rect& r);

} // namespace engine
