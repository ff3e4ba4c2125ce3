#include "engine/serial/NrbfWriter.h"

#include <deque>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

class Writer {
public:
    explicit Writer(const NrbfGraph& graph) : graph_(graph) { out_.reserve(1024); }

    std::vector<std::uint8_t> run() {
        const std::int32_t rootId = lookup(graph_.root).first;
        byte(NrbfRecord::SerializedStreamHeader);
        i32(rootId);
        i32(-1); // no header object
        i32(1);
        i32(0);
        pending_.push_back(graph_.root);
        while (!pending_.empty()) {
            const std::int32_t id = pending_.front();
            pending_.pop_front();
            object(graph_.at(id), ids_.at(id));
        }
        byte(NrbfRecord::MessageEnd);
        return std::move(out_);
    }

private:
    void byte(NrbfRecord r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    void u8(std::uint8_t v) { out_.push_back(v); }
    void le(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    void text(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) throw NrbfError("a text is too long for the stream");
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    /// The stream id of a graph object, given at first reference in sending order. Like the
    /// runtime's own writer, every lookup of an object other than the one looked up last takes a
    /// number from the counter, used or not, so both number the same graph alike.
    std::pair<std::int32_t, bool> lookup(std::int32_t graphId) {
        if (last_ && *last_ == graphId) return {ids_.at(graphId), false};
        last_ = graphId;
        const std::int32_t number = next_++;
        auto [it, added] = ids_.try_emplace(graphId, number);
        return {it->second, added};
    }

    std::int32_t library(const std::string& name) {
        auto [it, added] = libraries_.try_emplace(name, next_);
        if (added) {
            ++next_;
            last_.reset();
            byte(NrbfRecord::BinaryLibrary);
            i32(it->second);
            text(name);
        }
        return it->second;
    }

    static int primitiveSize(NrbfPrimitive p) {
        switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
            return 8;
        default:
            throw NrbfError("the writer cannot send primitives of type " +
                            std::to_string(static_cast<int>(p)));
        }
    }

    void primitive(const NrbfValue& v, NrbfPrimitive declared) {
        if (v.kind != NrbfValue::Kind::Primitive || v.primitive != declared)
            throw NrbfError("a value does not match its declared primitive type");
        le(v.bits, primitiveSize(declared));
    }

    void classRecord(const NrbfObject& o, std::int32_t id) {
        const NrbfClassInfo& info = *o.classInfo;
        // Libraries first, so that every id the record names is already defined.
        std::int32_t libraryId = 0;
        if (!info.library.empty()) libraryId = library(info.library);
        for (const auto& m : info.members)
            if (m.type.kind == NrbfBinaryType::Class) library(m.type.library);
        if (o.values.size() != info.members.size())
            throw NrbfError("an object of " + info.name + " has " + std::to_string(o.values.size()) +
                            " values for " + std::to_string(info.members.size()) + " members");

        if (auto seen = metadata_.find(&info); seen != metadata_.end()) {
            byte(NrbfRecord::ClassWithId);
            i32(id);
            i32(seen->second);
        } else {
            metadata_.emplace(&info, id);
            const bool system = info.library.empty();
            byte(system ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
            i32(id);
            text(info.name);
            i32(static_cast<std::int32_t>(info.members.size()));
            for (const auto& m : info.members)
                text(m.name);
            for (const auto& m : info.members)
                u8(static_cast<std::uint8_t>(m.type.kind));
            for (const auto& m : info.members)
                typeInfo(m.type);
            if (!system) i32(libraryId);
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const NrbfType& t = info.members[i].type;
            if (t.kind == NrbfBinaryType::Primitive)
                primitive(o.values[i], t.primitive);
            else
                value(o.values[i]);
        }
    }

    void typeInfo(const NrbfType& t) {
        switch (t.kind) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            u8(static_cast<std::uint8_t>(t.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            text(t.className);
            break;
        case NrbfBinaryType::Class:
            text(t.className);
            i32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    /// A non-primitive value: a null, a string, an inline value type or a reference.
    void value(const NrbfValue& v) {
        if (v.kind == NrbfValue::Kind::Null) return byte(NrbfRecord::ObjectNull);
        if (v.kind != NrbfValue::Kind::Reference)
            throw NrbfError("a primitive value where an object was declared");
        const NrbfObject& target = graph_.at(v.ref);
        if (target.kind == NrbfObject::Kind::Class && target.valueType) return classRecord(target, -next_++);
        const auto [id, first] = lookup(v.ref);
        if (first && target.kind == NrbfObject::Kind::String) {
            byte(NrbfRecord::BinaryObjectString);
            i32(id);
            return text(target.text);
        }
        byte(NrbfRecord::MemberReference);
        i32(id);
        if (first) pending_.push_back(v.ref);
    }

    void elements(const NrbfObject& o) {
        const bool primitives = o.elementType.kind == NrbfBinaryType::Primitive;
        for (std::size_t i = 0; i < o.values.size();) {
            if (primitives) {
                primitive(o.values[i++], o.elementType.primitive);
                continue;
            }
            std::size_t run = 0;
            while (i + run < o.values.size() && o.values[i + run].isNull())
                ++run;
            if (run == 0) {
                value(o.values[i++]);
            } else if (run == 1) {
                byte(NrbfRecord::ObjectNull);
            } else if (run <= 255) {
                byte(NrbfRecord::ObjectNullMultiple256);
                u8(static_cast<std::uint8_t>(run));
            } else {
                byte(NrbfRecord::ObjectNullMultiple);
                i32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    void arrayRecord(const NrbfObject& o, std::int32_t id) {
        if (o.values.size() > 0x7FFFFFFF) throw NrbfError("an array is too long for the stream");
        const auto length = static_cast<std::int32_t>(o.values.size());
        const NrbfType& t = o.elementType;
        if (t.kind == NrbfBinaryType::Class) library(t.library);
        switch (t.kind) {
        case NrbfBinaryType::String:
            byte(NrbfRecord::ArraySingleString);
            i32(id);
            i32(length);
            break;
        case NrbfBinaryType::Object:
            byte(NrbfRecord::ArraySingleObject);
            i32(id);
            i32(length);
            break;
        case NrbfBinaryType::Primitive:
            byte(NrbfRecord::ArraySinglePrimitive);
            i32(id);
            i32(length);
            u8(static_cast<std::uint8_t>(t.primitive));
            break;
        default:
            byte(NrbfRecord::BinaryArray);
            i32(id);
            u8(0); // single-dimensional
            i32(1);
            i32(length);
            u8(static_cast<std::uint8_t>(t.kind));
            typeInfo(t);
        }
        elements(o);
    }

    void object(const NrbfObject& o, std::int32_t id) {
        switch (o.kind) {
        case NrbfObject::Kind::String:
            byte(NrbfRecord::BinaryObjectString);
            i32(id);
            return text(o.text);
        case NrbfObject::Kind::Class:
            return classRecord(o, id);
        case NrbfObject::Kind::Array:
            return arrayRecord(o, id);
        }
    }

    const NrbfGraph& graph_;
    std::vector<std::uint8_t> out_;
    std::unordered_map<std::int32_t, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<const NrbfClassInfo*, std::int32_t> metadata_;
    std::deque<std::int32_t> pending_;
    std::int32_t next_ = 1;
    std::optional<std::int32_t> last_;
};

} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfGraph& graph) {
    return Writer(graph).run();
}

} // namespace engine
