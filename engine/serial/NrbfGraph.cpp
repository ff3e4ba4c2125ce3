#include "engine/serial/NrbfGraph.h"

namespace engine {

const NrbfObject& NrbfGraph::at(std::int32_t id) const {
    auto it = objects_.find(id);
    if (it == objects_.end()) throw NrbfError("the graph holds no object " + std::to_string(id));
    return it->second;
}

std::int32_t NrbfGraph::add(NrbfObject object) {
    while (objects_.count(next_))
        ++next_;
    const std::int32_t id = next_++;
    objects_.emplace(id, std::move(object));
    return id;
}

void NrbfGraph::insert(std::int32_t id, NrbfObject object) {
    if (!objects_.emplace(id, std::move(object)).second)
        throw NrbfError("object id " + std::to_string(id) + " is used twice");
}

std::int32_t NrbfGraph::addString(const std::string& text) {
    if (auto it = strings_.find(text); it != strings_.end()) return it->second;
    NrbfObject s;
    s.kind = NrbfObject::Kind::String;
    s.text = text;
    const std::int32_t id = add(std::move(s));
    strings_.emplace(text, id);
    return id;
}

const NrbfValue* NrbfGraph::member(const NrbfObject& object, const std::string& name) {
    if (object.kind != NrbfObject::Kind::Class || !object.classInfo) return nullptr;
    const auto& members = object.classInfo->members;
    for (std::size_t i = 0; i < members.size() && i < object.values.size(); ++i)
        if (members[i].name == name) return &object.values[i];
    return nullptr;
}

} // namespace engine
