/*
 * Shares string objects by their text and finds class members by name within the graph.
 */
#include "engine/serial/NrbfGraph.h"

namespace engine {

std::int32_t NrbfGraph::addString(const std::string& text) {
    if (auto it = strings_.find(text); it != strings_.end()) return it->second;
    const std::int32_t id = addText(text);
    strings_.emplace(text, id);
    return id;
}

const NrbfValue* NrbfGraph::member(const NrbfObject& object, std::string_view name) const {
    if (object.kind != NrbfObject::Kind::Class || !object.classInfo) return nullptr;
    const auto& members = object.classInfo->members;
    // Values follow member order from `first`; stopping at `count` as well keeps the index inside
    // this object's own values.
    for (std::size_t i = 0; i < members.size() && i < object.count; ++i)
        if (members[i].name == name) return &values_[object.first + i];
    return nullptr;
}

} // namespace engine
