/*
 * Loads crowd set records from a folder into a map keyed by name and hands them out singly or as a
 * list. The shared instance fills itself from the default assets folder on first use. Each record
 * read goes through Add, where a later set replaces an earlier one of the same name.
 */
#include "avatar/crowd/ZELCrowdSets.h"

#include "engine/core/Folders.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace avatar {

ZELCrowdSets& ZELCrowdSets::Instance() {
    static ZELCrowdSets sets;
    static std::string failure;
    static bool loaded = false;
    if (!loaded) {
        // Set before the load, so a failed read is not tried again; the saved message is thrown on
        // each call instead.
        loaded = true;
        try {
            sets.LoadFolder(engine::Folders::processDefaults().assets / "avatar" / "crowds");
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return sets;
}

void ZELCrowdSets::LoadFolder(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error("crowd sets folder not found: " + folder.string());
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".crowdset") files.push_back(e.path());
    // Directory order is unspecified; sorting settles which record wins when two share a name: the
    // one with the last path.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        try {
            std::ifstream in(file);
            Add(ZELCrowdRandomSet::FromJson(engine::Json::parse(in)));
        } catch (const std::exception& e) {
            throw std::runtime_error("crowd set " + file.string() + ": " + e.what());
        }
    }
}

void ZELCrowdSets::Add(ZELCrowdRandomSetPtr set) {
    if (set) sets_[set->name] = std::move(set);
}

ZELCrowdRandomSetPtr ZELCrowdSets::Get(const std::string& name) const {
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : it->second;
}

std::vector<ZELCrowdRandomSetPtr> ZELCrowdSets::All() const {
    std::vector<ZELCrowdRandomSetPtr> out;
    for (const auto& [name, set] : sets_)
        out.push_back(set);
    return out;
}

} // namespace avatar
