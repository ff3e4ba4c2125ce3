#pragma once

#include "avatar/crowd/ZELCrowdRandomSet.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace avatar {

/// The crowd random sets of the app, by asset name: every *.crowdset record (JSON) under
/// <assets>/avatar/crowds. They carry their own extension so that the avatar asset index,
/// which reads every *.json of the avatar folder, leaves them to this reader.
class ZELCrowdSets {
public:
    /// The process-wide sets, read on first use; a folder that fails to read throws on every call.
    static ZELCrowdSets& Instance();

    /// Reads every record of `folder`; throws std::runtime_error naming the file at fault.
    void LoadFolder(const std::filesystem::path& folder);
    void Add(ZELCrowdRandomSetPtr set);
    /// The set of that exact name, or null.
    ZELCrowdRandomSetPtr Get(const std::string& name) const;
    /// Every set, in name order.
    std::vector<ZELCrowdRandomSetPtr> All() const;

private:
    std::map<std::string, ZELCrowdRandomSetPtr> sets_;
};

} // namespace avatar
