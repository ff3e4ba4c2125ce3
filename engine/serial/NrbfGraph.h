#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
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

    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    /// The primitive's value: integers sign- or zero-extended, floats as their bit pattern.
    std::uint64_t bits = 0;
    std::int32_t ref = 0;

    static NrbfValue Null() { return {}; }
    static NrbfValue Int32(std::int32_t v) {
        return {Kind::Primitive, NrbfPrimitive::Int32,
                static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), 0};
    }
    static NrbfValue UInt32(std::uint32_t v) { return {Kind::Primitive, NrbfPrimitive::UInt32, v, 0}; }
    static NrbfValue Ref(std::int32_t id) { return {Kind::Reference, NrbfPrimitive::None, 0, id}; }

    bool isNull() const { return kind == Kind::Null; }
};

/// One object of the graph.
struct NrbfObject {
    enum class Kind : std::uint8_t { String, Class, Array };

    Kind kind = Kind::String;
    /// String: the text (UTF-8).
    std::string text;
    /// Class: its metadata; `values` holds one value per member, in member order.
    NrbfClassInfoPtr classInfo;
    /// Class: a value type, written inline where it is used instead of by reference.
    bool valueType = false;
    /// Array: the element type; `values` holds the elements.
    NrbfType elementType;
    std::vector<NrbfValue> values;
};

/// An object graph with its root. Object ids are the graph's own: the writer numbers the
/// objects afresh in the order it sends them.
class NrbfGraph {
public:
    std::int32_t root = 0;

    /// The object of that id; throws NrbfError when the graph has none.
    const NrbfObject& at(std::int32_t id) const;
    bool contains(std::int32_t id) const { return objects_.count(id) != 0; }
    std::size_t size() const { return objects_.size(); }

    /// Adds an object under the next free id and returns the id.
    std::int32_t add(NrbfObject object);
    /// Adds an object under a given id; throws NrbfError when the id is taken.
    void insert(std::int32_t id, NrbfObject object);
    /// A string object of that text: one object per distinct text, so a repeated text is sent
    /// once and referred to after.
    std::int32_t addString(const std::string& text);

    /// The member of that name of a class object, or nullptr.
    static const NrbfValue* member(const NrbfObject& object, const std::string& name);

private:
    std::unordered_map<std::int32_t, NrbfObject> objects_;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::int32_t next_ = 1;
};

} // namespace engine
