#pragma once

#include "avatar/definition/AvatarDefinition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avatar {

class ZELContextBase;

/// The forms an avatar definition travels in: the compressed text, its ASCII bytes, the JSON
/// definition, packed recipe text, the binary object graph, and binary glTF files made by
/// `avatar export` (read only: they carry the definition beside the built avatar).
enum class AvatarForm { Text, Ascii, Json, Recipe, Binary, Glb };

std::optional<AvatarForm> avatarFormByName(std::string_view name);
/// "compressed text", "ASCII definition", "JSON definition", "packed recipe text", "binary
/// definition", "binary glTF".
const char* describe(AvatarForm form);
/// The form some bytes are in, by their first characters.
AvatarForm detectAvatarForm(const std::string& bytes);

/// Reads bytes of a form. `sep` is the compressed text's separator (0: the character after
/// "AA*"). Packed recipe text is read through the context (its DNA sets). Throws on bad input,
/// with a message that begins with `name` (the file the bytes came from).
AvatarDefinition readAvatarForm(AvatarForm form, const std::string& bytes, char sep, ZELContextBase& context,
                                const std::string& name = "the input");
/// Writes a definition in a form. The packed recipe names each worn recipe's wardrobe slot,
/// found through the context; a recipe it does not know, or a DNA name that is not humanoid,
/// throws std::invalid_argument, and so does the glTF form, which only `avatar export` makes.
std::string writeAvatarForm(AvatarForm form, const AvatarDefinition& adf, char sep, ZELContextBase& context);

/// Every name of the bytes (read as `form`) that the committed assets do not have: race,
/// wardrobe recipes, DNA names, and for packed recipe text its slots, overlays and DNA types.
/// Bytes that cannot be read give one problem saying why.
std::vector<std::string> avatarFormProblems(AvatarForm form, const std::string& bytes,
                                            ZELContextBase& context, const std::string& name);

} // namespace avatar
