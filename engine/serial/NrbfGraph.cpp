#include "engine/serial/NrbfGraph.h"

namespace engine {

std::int32_t NrbfGraph::add(NrbfObject object, std::span<const NrbfValue> values) {
    if (object.kind == NrbfObject::Kind::String) throw NrbfError("strings are added with addText");
    if (values_.size() + values.size() > UINT32_MAX) throw NrbfError("the graph holds too many values");
    object.first = static_cast<std::uint32_t>(values_.size());
    object.count = static_cast<std::uint32_t>(values.size());
    values_.insert(values_.end(), values.begin(), values.end());
    objects_.push_back(std::move(object));
    return static_cast<std::int32_t>(objects_.size());
}

std::int32_t NrbfGraph::addText(std::string_view text) {
    if (texts_.size() + text.size() > UINT32_MAX) throw NrbfError("the graph holds too much text");
    NrbfObject s;
    s.kind = NrbfObject::Kind::String;
    s.first = static_cast<std::uint32_t>(texts_.size());
    s.count = static_cast<std::uint32_t>(text.size());
    texts_.append(text);
    objects_.push_back(s);
    return static_cast<std::int32_t>(objects_.size());
}

std::int32_t NrbfGraph::addString(const std::string& text) {
    if (auto it = strings_.find(text); it != strings_.end()) return it->second;
    const std::int32_t id = addText(text);
    strings_.emplace(text, id);
    return id;
}

const NrbfValue* NrbfGraph::member(const NrbfObject& object, std::string_view name) const {
    if (object.kind != NrbfObject::Kind::Class || !object.classInfo) return nullptr;
    const auto& members = object.classInfo->members;
    for (std::size_t i = 0; i < members.size() && i < object.count; ++i)
        if (members[i].name == name) return &values_[object.first + i];
    return nullptr;
}

} // namespace engine
