#include "avatar/definition/BinaryDefinition.h"

namespace avatar {

using engine::NrbfBinaryType;
using engine::NrbfClassInfo;
using engine::NrbfClassInfoPtr;
using engine::NrbfError;
using engine::NrbfGraph;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfType;
using engine::NrbfValue;

namespace {

NrbfClassInfoPtr makeClass(const char* name, std::vector<engine::NrbfMember> members) {
    auto info = std::make_shared<NrbfClassInfo>();
    info->name = name;
    info->library = BinaryDefinition::LibraryName;
    info->members = std::move(members);
    return info;
}

NrbfType classType(const char* name) {
    return NrbfType::Class(name, BinaryDefinition::LibraryName);
}

/// The classes of the graph, member names and types in stream order.
struct Classes {
    NrbfClassInfoPtr binary = makeClass("BinaryDefinition", {{"adf", classType("AvatarDefinition")}});
    NrbfClassInfoPtr definition = makeClass("AvatarDefinition", {{"RaceName", NrbfType::String()},
                                                                 {"Wardrobe", NrbfType::StringArray()},
                                                                 {"Colors", classType("SharedColorDef[]")},
                                                                 {"Dna", classType("DnaDef[]")}});
    NrbfClassInfoPtr sharedColor =
        makeClass("SharedColorDef", {{"name", NrbfType::String()},
                                     {"count", NrbfType::Primitive(NrbfPrimitive::Int32)},
                                     {"channels", classType("ColorDef[]")}});
    NrbfClassInfoPtr color = makeClass("ColorDef", {{"chan", NrbfType::Primitive(NrbfPrimitive::Int32)},
                                                    {"mCol", NrbfType::Primitive(NrbfPrimitive::UInt32)},
                                                    {"aCol", NrbfType::Primitive(NrbfPrimitive::UInt32)}});
    NrbfClassInfoPtr dna = makeClass(
        "DnaDef", {{"Name", NrbfType::String()}, {"val", NrbfType::Primitive(NrbfPrimitive::Int32)}});
};

const Classes& classes() {
    static const Classes c;
    return c;
}

class GraphBuilder {
public:
    NrbfGraph graph;

    NrbfValue text(const std::string& s) {
        return s.empty() ? NrbfValue::Null() : NrbfValue::Ref(graph.addString(s));
    }

    NrbfValue value(const NrbfClassInfoPtr& info, std::vector<NrbfValue> values) {
        NrbfObject o;
        o.kind = NrbfObject::Kind::Class;
        o.classInfo = info;
        o.valueType = true;
        o.values = std::move(values);
        return NrbfValue::Ref(graph.add(std::move(o)));
    }

    template <class T, class F>
    NrbfValue array(const std::vector<T>& items, NrbfType elementType, F element) {
        NrbfObject o;
        o.kind = NrbfObject::Kind::Array;
        o.elementType = std::move(elementType);
        o.values.reserve(items.size());
        for (const T& item : items)
            o.values.push_back(element(item));
        return NrbfValue::Ref(graph.add(std::move(o)));
    }
};

/// Reads the members of one class object, naming the class and member in every error.
class ObjectView {
public:
    ObjectView(const NrbfGraph& graph, const NrbfValue& v, const char* className, const std::string& where)
        : graph_(graph), where_(where) {
        if (v.kind != NrbfValue::Kind::Reference)
            throw NrbfError(where + " is not an object of " + className);
        object_ = &graph.at(v.ref);
        if (object_->kind != NrbfObject::Kind::Class || object_->classInfo->name != className)
            throw NrbfError(where + " is not an object of " + className);
    }

    const NrbfValue& member(const char* name) const {
        const NrbfValue* v = NrbfGraph::member(*object_, name);
        if (!v) throw NrbfError(where_ + " has no member " + name);
        return *v;
    }

    std::string text(const char* name) const {
        const NrbfValue& v = member(name);
        if (v.isNull()) return {};
        const NrbfObject* s = v.kind == NrbfValue::Kind::Reference ? &graph_.at(v.ref) : nullptr;
        if (!s || s->kind != NrbfObject::Kind::String)
            throw NrbfError(where_ + "." + name + " is not a text");
        return s->text;
    }

    std::int32_t int32(const char* name) const {
        const NrbfValue& v = member(name);
        if (v.kind != NrbfValue::Kind::Primitive || v.primitive != NrbfPrimitive::Int32)
            throw NrbfError(where_ + "." + name + " is not a 32-bit integer");
        return static_cast<std::int32_t>(v.bits);
    }

    std::uint32_t uint32(const char* name) const {
        const NrbfValue& v = member(name);
        if (v.kind != NrbfValue::Kind::Primitive || v.primitive != NrbfPrimitive::UInt32)
            throw NrbfError(where_ + "." + name + " is not a 32-bit unsigned integer");
        return static_cast<std::uint32_t>(v.bits);
    }

    /// The elements of an array member; nullptr for a null member.
    const std::vector<NrbfValue>* array(const char* name) const {
        const NrbfValue& v = member(name);
        if (v.isNull()) return nullptr;
        const NrbfObject* a = v.kind == NrbfValue::Kind::Reference ? &graph_.at(v.ref) : nullptr;
        if (!a || a->kind != NrbfObject::Kind::Array)
            throw NrbfError(where_ + "." + name + " is not an array");
        return &a->values;
    }

    std::string at(const char* name, std::size_t i) const {
        return where_ + "." + name + "[" + std::to_string(i) + "]";
    }

private:
    const NrbfGraph& graph_;
    const NrbfObject* object_ = nullptr;
    std::string where_;
};

std::string elementText(const NrbfGraph& graph, const NrbfValue& v, const std::string& where) {
    if (v.isNull()) return {};
    const NrbfObject* s = v.kind == NrbfValue::Kind::Reference ? &graph.at(v.ref) : nullptr;
    if (!s || s->kind != NrbfObject::Kind::String) throw NrbfError(where + " is not a text");
    return s->text;
}

} // namespace

NrbfGraph BinaryDefinition::ToGraph(const AvatarDefinition& adf) {
    const Classes& c = classes();
    GraphBuilder b;
    std::vector<NrbfValue> members{b.text(adf.RaceName), NrbfValue::Null(), NrbfValue::Null(),
                                   NrbfValue::Null()};
    if (adf.Wardrobe)
        members[1] =
            b.array(*adf.Wardrobe, NrbfType::String(), [&](const std::string& s) { return b.text(s); });
    if (adf.Colors)
        members[2] = b.array(*adf.Colors, classType("SharedColorDef"), [&](const SharedColorDef& s) {
            NrbfValue channels = b.array(s.channels, classType("ColorDef"), [&](const ColorDef& d) {
                return b.value(c.color, {NrbfValue::Int32(d.chan), NrbfValue::UInt32(d.mCol),
                                         NrbfValue::UInt32(d.aCol)});
            });
            return b.value(c.sharedColor, {b.text(s.name), NrbfValue::Int32(s.count), channels});
        });
    if (adf.Dna)
        members[3] = b.array(*adf.Dna, classType("DnaDef"), [&](const DnaDef& d) {
            return b.value(c.dna, {b.text(d.Name), NrbfValue::Int32(d.val)});
        });
    const NrbfValue definition = b.value(c.definition, std::move(members));

    NrbfObject root;
    root.kind = NrbfObject::Kind::Class;
    root.classInfo = c.binary;
    root.values = {definition};
    b.graph.root = b.graph.add(std::move(root));
    return std::move(b.graph);
}

AvatarDefinition BinaryDefinition::FromGraph(const NrbfGraph& graph) {
    const NrbfObject& root = graph.at(graph.root);
    const std::string rootClass = root.kind == NrbfObject::Kind::Class   ? root.classInfo->name
                                  : root.kind == NrbfObject::Kind::Array ? "an array"
                                                                         : "System.String";
    if (rootClass != "BinaryDefinition")
        throw InvalidCastException("Unable to cast object of type '" + rootClass +
                                   "' to type 'BinaryDefinition'.");

    const ObjectView bd(graph, NrbfValue::Ref(graph.root), "BinaryDefinition", "BinaryDefinition");
    const ObjectView d(graph, bd.member("adf"), "AvatarDefinition", "adf");
    AvatarDefinition adf;
    adf.RaceName = d.text("RaceName");
    if (const auto* w = d.array("Wardrobe")) {
        adf.Wardrobe.emplace();
        adf.Wardrobe->reserve(w->size());
        for (std::size_t i = 0; i < w->size(); ++i)
            adf.Wardrobe->push_back(elementText(graph, (*w)[i], d.at("Wardrobe", i)));
    }
    if (const auto* cs = d.array("Colors")) {
        adf.Colors.emplace();
        adf.Colors->reserve(cs->size());
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const ObjectView sc(graph, (*cs)[i], "SharedColorDef", d.at("Colors", i));
            SharedColorDef def(sc.text("name"), sc.int32("count"));
            // The definition has no absent channel list: a null one reads as empty.
            if (const auto* chs = sc.array("channels")) {
                def.channels.reserve(chs->size());
                for (std::size_t k = 0; k < chs->size(); ++k) {
                    const ObjectView cd(graph, (*chs)[k], "ColorDef", sc.at("channels", k));
                    def.channels.emplace_back(cd.int32("chan"), cd.uint32("mCol"), cd.uint32("aCol"));
                }
            }
            adf.Colors->push_back(std::move(def));
        }
    }
    if (const auto* ds = d.array("Dna")) {
        adf.Dna.emplace();
        adf.Dna->reserve(ds->size());
        for (std::size_t i = 0; i < ds->size(); ++i) {
            const ObjectView dd(graph, (*ds)[i], "DnaDef", d.at("Dna", i));
            adf.Dna->emplace_back(dd.text("Name"), dd.int32("val"));
        }
    }
    return adf;
}

std::vector<std::uint8_t> BinaryDefinition::ToBinary(const engine::NrbfFormatter& bf,
                                                     const AvatarDefinition& adf) {
    const BinaryDefinition holder(adf);
    return bf.Serialize(ToGraph(holder.adf));
}

AvatarDefinition BinaryDefinition::FromBinary(std::span<const std::uint8_t> bin,
                                              const engine::NrbfFormatter& bf) const {
    return FromGraph(bf.Deserialize(bin));
}

} // namespace avatar
