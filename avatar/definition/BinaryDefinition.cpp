/*
 * Converts an avatar definition to a graph of NRBF objects and back, and passes that graph through
 * a formatter to get bytes. Writing goes bottom-up: GraphBuilder adds texts and inner records
 * first, so that each outer object can refer to them, and the root comes last. Reading goes
 * top-down: an ObjectView wraps each object, a Layout finds its members by name, and a Where chain
 * supplies the path for error messages. Both directions rely on the same class and member names,
 * so a renamed member must change in Classes and in the layouts of FromGraph.
 */
#include "avatar/definition/BinaryDefinition.h"

#include <array>
#include <bit>
#include <optional>
#include <span>
#include <string_view>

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

// Names a type in the same library as makeClass uses; an array of a class is written as the class
// name followed by [].
NrbfType classType(const char* name) {
    return NrbfType::Class(name, BinaryDefinition::LibraryName);
}

/// The classes of the graph, member names and types in stream order.
struct Classes {
    // The member order matters to the writer: ToGraph passes its values by position, so a member
    // moved here must move there too. The reader looks members up by name.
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
    // Element types of the arrays.
    NrbfType text = NrbfType::String();
    NrbfType sharedColorElement = classType("SharedColorDef");
    NrbfType colorElement = classType("ColorDef");
    NrbfType dnaElement = classType("DnaDef");
};

// Built once, on first use, and kept until the program ends. Graphs hold plain pointers to these
// class infos and element types, so a shorter-lived instance would leave them dangling.
const Classes& classes() {
    static const Classes c;
    return c;
}

class GraphBuilder {
public:
    NrbfGraph graph;

    // A power-of-two size lets text() wrap with a mask, and at least twice as many slots as texts
    // keeps some free, which ends every probe. For 7 texts, 2 * 7 + 2 gives 16 slots. Each slot
    // starts with id 0, meaning free.
    explicit GraphBuilder(std::size_t texts) : strings_(std::bit_ceil(2 * texts + 2)) {
        scratch_.reserve(2 * texts);
    }

    /// Equal texts become one string object, as the runtime writes interned texts once. The
    /// table (open addressing, sized for every text of the definition) views the definition's
    /// own strings, which outlive the builder.
    NrbfValue text(const std::string& s) {
        // No object is made for an empty text; ObjectView::textOf turns the null back into an
        // empty string.
        if (s.empty()) return NrbfValue::Null();
        const std::size_t mask = strings_.size() - 1;
        // Starts at the slot the hash picks and steps to the next one on a collision, wrapping at
        // the end: with 8 slots, (7 + 1) & 7 is 0.
        for (std::size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            auto& [key, id] = strings_[i];
            // A free slot proves the text is new. Once filled, it matches the comparison below, so
            // new and repeated texts return through the same line.
            if (id == 0) {
                key = s;
                id = graph.addText(s);
            }
            if (key == s) return NrbfValue::Ref(id);
        }
    }

    // Adds one record and returns a reference to it. The values must follow the member order of
    // info.
    NrbfValue value(const NrbfClassInfoPtr& info, std::initializer_list<NrbfValue> values) {
        NrbfObject o;
        o.kind = NrbfObject::Kind::Class;
        o.classInfo = info.get(); // the classes are static
        o.valueType = true;
        return NrbfValue::Ref(graph.add(std::move(o), values));
    }

    template <class T, class F>
    NrbfValue array(const std::vector<T>& items, const NrbfType& elementType, F element) {
        // The element callback may add objects to the same graph, so all values are gathered
        // before the array itself is added.
        std::vector<NrbfValue> values;
        values.reserve(items.size());
        for (const T& item : items)
            values.push_back(element(item));
        NrbfObject o;
        o.kind = NrbfObject::Kind::Array;
        o.elementType = &elementType; // the types are static
        return NrbfValue::Ref(graph.add(std::move(o), values));
    }

private:
    std::vector<std::pair<std::string_view, std::int32_t>> strings_;
    std::vector<NrbfValue> scratch_;
};

/// Where a value sits in the definition; only rendered when it is reported.
struct Where {
    // Points at the enclosing Where without owning it, so each parent must outlive its children.
    // That is why FromGraph keeps them in named locals.
    const Where* parent = nullptr;
    const char* name = nullptr;
    std::size_t index = 0;
    bool indexed = false;

    // Builds the path from the outermost parent inwards, for example
    // BinaryDefinition.adf.Colors[2].channels[0].chan.
    std::string str() const {
        std::string head = parent ? parent->str() : std::string();
        if (indexed) return head + "." + name + "[" + std::to_string(index) + "]";
        return head.empty() ? std::string(name) : head + "." + name;
    }
};

/// A class as the reader expects it: its name and the members it reads, looked up once per
/// class metadata of the stream (the elements of an array share theirs).
struct Layout {
    const char* className;
    // Unused places stay null, which ends the lookup loop in check().
    std::array<const char*, 4> members;
    const NrbfClassInfo* seen = nullptr;
    std::array<std::size_t, 4> index{};

    // Verifies the class name and records where each expected member sits among the object's
    // values. If a stream lists val before Name, index becomes {1, 0} and member(0) still reads
    // Name. Members not listed in the layout are ignored.
    void check(const NrbfObject& o, const NrbfGraph& graph, const Where& where) {
        if (o.kind == NrbfObject::Kind::Class && o.classInfo == seen) return;
        if (o.kind != NrbfObject::Kind::Class || o.classInfo->name != className)
            throw NrbfError(where.str() + " is not an object of " + className);
        for (std::size_t k = 0; k < members.size() && members[k]; ++k) {
            const NrbfValue* v = graph.member(o, members[k]);
            if (!v) throw NrbfError(where.str() + " has no member " + members[k]);
            index[k] = static_cast<std::size_t>(v - graph.values(o).data());
        }
        // Set only after every member was found, so the shortcut at the top never accepts a layout
        // that failed halfway.
        seen = o.classInfo;
    }
};

/// Reads the members of one class object by their place in its layout, naming the class and
/// member in every error.
class ObjectView {
public:
    // Keeps references to the graph, layout and where, so all three must outlive the view.
    ObjectView(const NrbfGraph& graph, const NrbfValue& v, Layout& layout, const Where& where)
        : graph_(graph), layout_(layout), where_(where) {
        if (v.kind != NrbfValue::Kind::Reference)
            throw NrbfError(where.str() + " is not an object of " + layout.className);
        const NrbfObject& o = graph.at(v.ref);
        layout.check(o, graph, where);
        values_ = graph.values(o);
    }

    // k counts in the order of Layout::members, not in the order of the stream.
    const NrbfValue& member(std::size_t k) const { return values_[layout_.index[k]]; }

    std::string text(std::size_t k) const { return textOf(graph_, member(k), at(k)); }
    std::int32_t int32(std::size_t k) const {
        return static_cast<std::int32_t>(primitive(k, NrbfPrimitive::Int32, "a 32-bit integer"));
    }
    std::uint32_t uint32(std::size_t k) const {
        return static_cast<std::uint32_t>(primitive(k, NrbfPrimitive::UInt32, "a 32-bit unsigned integer"));
    }

    /// The elements of an array member; none for a null member.
    std::optional<std::span<const NrbfValue>> array(std::size_t k) const {
        const NrbfValue& v = member(k);
        if (v.isNull()) return std::nullopt;
        const NrbfObject* a = v.kind == NrbfValue::Kind::Reference ? &graph_.at(v.ref) : nullptr;
        if (!a || a->kind != NrbfObject::Kind::Array) throw NrbfError(at(k).str() + " is not an array");
        return graph_.values(*a);
    }

    Where at(std::size_t k) const { return Where{&where_, layout_.members[k]}; }
    Where at(std::size_t k, std::size_t i) const { return Where{&where_, layout_.members[k], i, true}; }

    static std::string textOf(const NrbfGraph& graph, const NrbfValue& v, const Where& where) {
        if (v.isNull()) return {};
        const NrbfObject* s = v.kind == NrbfValue::Kind::Reference ? &graph.at(v.ref) : nullptr;
        if (!s || s->kind != NrbfObject::Kind::String) throw NrbfError(where.str() + " is not a text");
        return std::string(graph.text(*s));
    }

private:
    // The stored type must match exactly: a signed number is refused where an unsigned one is
    // expected, even if its value would fit. The callers keep the low 32 bits, so 0xFFFFFFFF reads
    // as -1 through int32() and as 4294967295 through uint32().
    std::uint64_t primitive(std::size_t k, NrbfPrimitive type, const char* what) const {
        const NrbfValue& v = member(k);
        if (v.kind != NrbfValue::Kind::Primitive || v.primitive != type)
            throw NrbfError(at(k).str() + " is not " + what);
        return v.bits;
    }

    const NrbfGraph& graph_;
    const Layout& layout_;
    const Where& where_;
    std::span<const NrbfValue> values_;
};

} // namespace

NrbfGraph BinaryDefinition::ToGraph(const AvatarDefinition& adf) {
    const Classes& c = classes();
    // Counts every text() call made below: the race, each wardrobe entry, each DNA name and each
    // colour name. Repeated or empty texts only make this too high. A new text field must be added
    // here, because a full table would leave the probe in text() without a free slot to stop at.
    std::size_t texts = 1 + (adf.Wardrobe ? adf.Wardrobe->size() : 0) + (adf.Dna ? adf.Dna->size() : 0) +
                        (adf.Colors ? adf.Colors->size() : 0);
    GraphBuilder b(texts);
    b.graph.reserve(8 + 3 * texts, 8 + 4 * texts, 16 * texts);
    // The three sections stay as constructed unless present, which is how an absent one is written
    // as null while an empty one becomes an array of no elements.
    NrbfValue race = b.text(adf.RaceName), wardrobe, colors, dna;
    if (adf.Wardrobe)
        wardrobe = b.array(*adf.Wardrobe, c.text, [&](const std::string& s) { return b.text(s); });
    if (adf.Colors)
        colors = b.array(*adf.Colors, c.sharedColorElement, [&](const SharedColorDef& s) {
            // Channels are built before their colour, because the colour record needs the
            // reference to the finished array.
            NrbfValue channels = b.array(s.channels, c.colorElement, [&](const ColorDef& d) {
                return b.value(c.color, {NrbfValue::Int32(d.chan), NrbfValue::UInt32(d.mCol),
                                         NrbfValue::UInt32(d.aCol)});
            });
            return b.value(c.sharedColor, {b.text(s.name), NrbfValue::Int32(s.count), channels});
        });
    if (adf.Dna)
        dna = b.array(*adf.Dna, c.dnaElement, [&](const DnaDef& d) {
            return b.value(c.dna, {b.text(d.Name), NrbfValue::Int32(d.val)});
        });
    const NrbfValue definition = b.value(c.definition, {race, wardrobe, colors, dna});

    // Built by hand rather than with value(), which would mark the root as a value type.
    NrbfObject root;
    root.kind = NrbfObject::Kind::Class;
    root.classInfo = c.binary.get();
    b.graph.root = b.graph.add(std::move(root), {definition});
    // The graph is a member of a local object, so without the explicit move it would be copied.
    return std::move(b.graph);
}

AvatarDefinition BinaryDefinition::FromGraph(const NrbfGraph& graph) {
    const NrbfObject& root = graph.at(graph.root);
    const std::string rootClass = root.kind == NrbfObject::Kind::Class   ? root.classInfo->name
                                  : root.kind == NrbfObject::Kind::Array ? "an array"
                                                                         : "System.String";
    // Tested before any layout is used, so a wrong root gives InvalidCastException and not the
    // NrbfError of Layout::check.
    if (rootClass != "BinaryDefinition")
        throw InvalidCastException("Unable to cast object of type '" + rootClass +
                                   "' to type 'BinaryDefinition'.");

    // The order of the names fixes the numbers used below: d.array(2) reads Colors because it is
    // third in its list. The layouts are local because they remember class pointers of this one
    // graph.
    Layout binary{"BinaryDefinition", {"adf"}};
    Layout definition{"AvatarDefinition", {"RaceName", "Wardrobe", "Colors", "Dna"}};
    Layout sharedColor{"SharedColorDef", {"name", "count", "channels"}};
    Layout color{"ColorDef", {"chan", "mCol", "aCol"}};
    Layout dnaDef{"DnaDef", {"Name", "val"}};

    const Where top{nullptr, "BinaryDefinition"};
    const ObjectView bd(graph, NrbfValue::Ref(graph.root), binary, top);
    const Where adfAt = bd.at(0);
    const ObjectView d(graph, bd.member(0), definition, adfAt);
    AvatarDefinition adf;
    adf.RaceName = d.text(0);
    if (const auto w = d.array(1)) {
        // Created even for an array without elements, so that an empty wardrobe stays distinct
        // from an absent one.
        adf.Wardrobe.emplace();
        adf.Wardrobe->reserve(w->size());
        for (std::size_t i = 0; i < w->size(); ++i)
            adf.Wardrobe->push_back(ObjectView::textOf(graph, (*w)[i], d.at(1, i)));
    }
    if (const auto cs = d.array(2)) {
        adf.Colors.emplace();
        adf.Colors->reserve(cs->size());
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const Where at = d.at(2, i);
            const ObjectView sc(graph, (*cs)[i], sharedColor, at);
            // The count is taken as stored and not derived from the channel list, which may be
            // shorter.
            SharedColorDef def(sc.text(0), sc.int32(1));
            // The definition has no absent channel list: a null one reads as empty.
            if (const auto chs = sc.array(2)) {
                def.channels.reserve(chs->size());
                for (std::size_t k = 0; k < chs->size(); ++k) {
                    const Where chAt = sc.at(2, k);
                    const ObjectView cd(graph, (*chs)[k], color, chAt);
                    def.channels.emplace_back(cd.int32(0), cd.uint32(1), cd.uint32(2));
                }
            }
            adf.Colors->push_back(std::move(def));
        }
    }
    if (const auto ds = d.array(3)) {
        adf.Dna.emplace();
        adf.Dna->reserve(ds->size());
        for (std::size_t i = 0; i < ds->size(); ++i) {
            const Where at = d.at(3, i);
            const ObjectView dd(graph, (*ds)[i], dnaDef, at);
            adf.Dna->emplace_back(dd.text(0), dd.int32(1));
        }
    }
    // Runs once everything is read; if it throws, the local definition is discarded and the caller
    // receives nothing.
    adf.Validate();
    return adf;
}

std::vector<std::uint8_t> BinaryDefinition::ToBinary(const engine::NrbfFormatter& bf,
                                                     const AvatarDefinition& adf) {
    // The graph is that of a BinaryDefinition holding adf; no copy of the definition is needed.
    return bf.Serialize(ToGraph(adf));
}

// The bytes become a graph before any class is examined, so the formatter's errors come ahead of
// those from FromGraph.
AvatarDefinition BinaryDefinition::FromBinary(std::span<const std::uint8_t> bin,
                                              const engine::NrbfFormatter& bf) const {
    return FromGraph(bf.Deserialize(bin));
}

} // namespace avatar
