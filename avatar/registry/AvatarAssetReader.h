#pragma once

#include "engine/core/Json.h"

#include <filesystem>
#include <vector>

namespace avatar {

class ZELAssetIndexer;

/// Reads avatar asset records: one JSON object per file, {"type": "RaceData", ...}, with the
/// members named as the asset's fields. Races refer to their recipe, pose, DNA ranges and
/// converters by name; those are resolved once every file is read.
struct AvatarAssetReader {
    /// The folders that `folder`'s index record "AssetIndexer.index" lists ({"type":
    /// "ZELAssetIndexer", "folders": [...]}, paths inside `folder`); throws std::runtime_error
    /// naming the index file when it is missing or malformed or lists a folder that is not there.
    static std::vector<std::filesystem::path> ReadIndex(const std::filesystem::path& folder);
    /// Every *.json under the folders of `folder`'s index, recursively; throws std::runtime_error
    /// naming the file at fault.
    static void LoadFolder(ZELAssetIndexer& indexer, const std::filesystem::path& folder);
    /// One record; relative mesh files are found in `folder` (and read when first used).
    static void LoadRecord(ZELAssetIndexer& indexer, const engine::Json& record,
                           const std::filesystem::path& folder, const std::string& path);
    /// Resolves the names races refer to; throws naming the race and the missing asset.
    static void ResolveRaces(ZELAssetIndexer& indexer);
};

} // namespace avatar
