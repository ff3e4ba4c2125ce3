#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// A stream in the .NET binary object-graph format that cannot be read, or a graph that
/// cannot be written.
class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The record kinds of the stream.
enum class NrbfRecord : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// How a member or an array element is typed in the stream.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The primitive types the graph holds. Decimal, TimeSpan and DateTime are not supported.
enum class NrbfPrimitive : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// The declared type of a member or of an array's elements.
struct NrbfType {
    NrbfBinaryType kind = NrbfBinaryType::Object;
    /// For Primitive and PrimitiveArray.
    NrbfPrimitive primitive = NrbfPrimitive::None;
    /// For SystemClass and Class: the type's full name ("SharedColorDef[]").
    std::string className;
    /// For Class: the name of the library that defines the type.
    std::string library;

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitive::None, {}, {}}; }
    static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitive::None, {}, {}}; }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), std::move(library)};
    }
};

struct NrbfMember {
    std::string name;
    NrbfType type;
};

/// A class's metadata: shared by every object of the class, so the writer sends it once.
struct NrbfClassInfo {
    std::string name;
    /// Empty for a system class.
    std::string library;
    std::vector<NrbfMember> members;
    /// False for classes sent without member types: every member value is then a record.
    bool hasTypes = true;
};

using NrbfClassInfoPtr = std::shared_ptr<const NrbfClassInfo>;

/// A member value or an array element: null, a primitive, or a reference to an object of the
/// graph (strings, class instances and arrays are all objects).
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    /// The primitive's value: integers sign- or zero-extended, floats as their bit pattern.
    std::uint64_t bits = 0;
    std::int32_t ref = 0;
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;

    static NrbfValue Null() { return {}; }
    static NrbfValue Primitive(NrbfPrimitive type, std::uint64_t bits) {
        return {bits, 0, Kind::Primitive, type};
    }
    static NrbfValue Int32(std::int32_t v) {
        return Primitive(NrbfPrimitive::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    }
    static NrbfValue UInt32(std::uint32_t v) { return Primitive(NrbfPrimitive::UInt32, v); }
    static NrbfValue Ref(std::int32_t id) { return {0, id, Kind::Reference, NrbfPrimitive::None}; }

    bool isNull() const { return kind == Kind::Null; }
};

/// One object of the graph. Its values (members in member order, or elements), or its text,
/// live in the graph: NrbfGraph::values(object), NrbfGraph::text(object).
struct NrbfObject {
    enum class Kind : std::uint8_t { String, Class, Array };

    Kind kind = Kind::String;
    /// Class: a value type, written inline where it is used instead of by reference.
    bool valueType = false;
    /// Class: its metadata (shared by the objects of the class).
    const NrbfClassInfo* classInfo = nullptr;
    /// Array: the element type.
    const NrbfType* elementType = nullptr;
    /// Where the values (or, for a string, the UTF-8 text) sit in the graph.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// An object graph with its root. Objects are numbered 1, 2, ... in the order they were added;
/// the stream's own ids are the writer's and the reader's business. All values sit in one
/// array, so a graph of many small objects costs few allocations. The class metadata and
/// element types that objects point to must outlive the graph: static ones, or ones the graph
/// keeps.
class NrbfGraph {
public:
    std::int32_t root = 0;

    /// The object of that id; throws NrbfError when the graph has none.
    const NrbfObject& at(std::int32_t id) const {
        if (!contains(id)) throw NrbfError("the graph holds no object " + std::to_string(id));
        return objects_[static_cast<std::size_t>(id - 1)];
    }
    bool contains(std::int32_t id) const {
        return id >= 1 && static_cast<std::size_t>(id) <= objects_.size();
    }
    std::size_t size() const { return objects_.size(); }
    void reserve(std::size_t objects, std::size_t values, std::size_t textBytes) {
        classes_.reserve(8);
        types_.reserve(8);
        objects_.reserve(objects);
        values_.reserve(values);
        texts_.reserve(textBytes);
    }

    std::span<const NrbfValue> values(const NrbfObject& o) const {
        if (o.kind == NrbfObject::Kind::String) return {};
        return {values_.data() + o.first, o.count};
    }
    /// The text of a string object (empty for other objects); valid until the graph changes.
    std::string_view text(const NrbfObject& o) const {
        if (o.kind != NrbfObject::Kind::String) return {};
        return {texts_.data() + o.first, o.count};
    }
    std::span<const NrbfValue> values(std::int32_t id) const { return values(at(id)); }
    /// Every value of every object, for passes over the whole graph.
    std::span<NrbfValue> allValues() { return values_; }

    /// Adds an object with its values and returns its id.
    std::int32_t add(NrbfObject object, std::span<const NrbfValue> values = {}) {
        if (object.kind == NrbfObject::Kind::String) throw NrbfError("strings are added with addText");
        if (values_.size() + values.size() > UINT32_MAX) throw NrbfError("the graph holds too many values");
        object.first = static_cast<std::uint32_t>(values_.size());
        object.count = static_cast<std::uint32_t>(values.size());
        values_.insert(values_.end(), values.begin(), values.end());
        objects_.push_back(object);
        return static_cast<std::int32_t>(objects_.size());
    }
    std::int32_t add(NrbfObject object, std::initializer_list<NrbfValue> values) {
        return add(std::move(object), std::span<const NrbfValue>(values.begin(), values.size()));
    }
    const NrbfClassInfo* keep(NrbfClassInfoPtr info) {
        classes_.push_back(std::move(info));
        return classes_.back().get();
    }
    const NrbfType* keep(NrbfType type) {
        types_.push_back(std::make_shared<const NrbfType>(std::move(type)));
        return types_.back().get();
    }

    /// A new string object.
    std::int32_t addText(std::string_view text) {
        if (texts_.size() + text.size() > UINT32_MAX) throw NrbfError("the graph holds too much text");
        NrbfObject s;
        s.kind = NrbfObject::Kind::String;
        s.first = static_cast<std::uint32_t>(texts_.size());
        s.count = static_cast<std::uint32_t>(text.size());
        texts_.append(text);
        objects_.push_back(s);
        return static_cast<std::int32_t>(objects_.size());
    }
    /// A string object of that text: one object per distinct text, so a repeated text is sent
    /// once and referred to after.
    std::int32_t addString(const std::string& text);

    /// The member of that name of a class object, or nullptr.
    const NrbfValue* member(const NrbfObject& object, std::string_view name) const;

private:
    std::vector<NrbfObject> objects_;
    std::vector<NrbfValue> values_;
    std::string texts_;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::vector<NrbfClassInfoPtr> classes_;
    std::vector<std::shared_ptr<const NrbfType>> types_;
};

} // namespace engine
