/*
 * Turns an object graph into one binary stream, breadth first. The root is numbered and queued,
 * and writing an object queues the objects it refers to for the first time, until the queue runs
 * dry. Strings and value types are the exception and are written in place, inside the record that
 * holds them. Objects, libraries and inline value types draw their ids from one counter, so the
 * order of lookups decides the numbers and must not be changed lightly. Input that cannot be
 * expressed ends in an exception, and the partial output is dropped.
 */
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <cstring>

#include <unordered_map>

namespace engine {

namespace {

class Writer {
public:
    explicit Writer(const NrbfGraph& graph) : graph_(graph), ids_(graph.size() + 1, 0) {
        // A first guess at the size only: room() grows the buffer and run() cuts it to the bytes
        // used.
        out_.resize(256 + 24 * graph.size());
    }

    // Works once per Writer, since the output buffer is moved out at the end. The root is looked
    // up before anything else, so its id is 1.
    std::vector<std::uint8_t> run() {
        const std::int32_t rootId = lookup(graph_.root).first;
        byte(NrbfRecord::SerializedStreamHeader);
        i32(rootId);
        i32(-1); // no header object
        i32(1);
        i32(0);
        pending_.push_back(graph_.root);
        // Goes by index and copies the id, because object() may append to pending_ and reallocate
        // it.
        for (std::size_t next = 0; next < pending_.size(); ++next) {
            const std::int32_t id = pending_[next];
            object(graph_.at(id), ids_[static_cast<std::size_t>(id)]);
        }
        byte(NrbfRecord::MessageEnd);
        out_.resize(used_);
        return std::move(out_);
    }

private:
    /// `n` bytes at the end of the output to write into.
    std::uint8_t* room(std::size_t n) {
        // Growth at least doubles: with 250 of 256 bytes used, a request for 10 resizes to 512.
        // The returned pointer holds only until the next call, which may move the buffer.
        if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
        std::uint8_t* p = out_.data() + used_;
        used_ += n;
        return p;
    }
    void byte(NrbfRecord r) { *room(1) = static_cast<std::uint8_t>(r); }
    void u8(std::uint8_t v) { *room(1) = v; }
    // Writes the low `size` bytes, lowest first, whatever the byte order of the host: 0x1234 in
    // two bytes becomes 34 12.
    void le(std::uint64_t v, int size) {
        std::uint8_t* p = room(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    // The length goes first, seven bits to a byte from the low end, with the top bit set while
    // more follow: 300 becomes AC 02. The loop runs at least once, so an empty text still gets its
    // single 0 byte.
    void text(std::string_view s) {
        if (s.size() > 0x7FFFFFFF) throw NrbfError("a text is too long for the stream");
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            u8(b);
        } while (n);
        if (!s.empty()) std::memcpy(room(s.size()), s.data(), s.size());
    }

    /// The stream id of a graph object, given at first reference in sending order. Like the
    /// runtime's own writer, every lookup of an object other than the one looked up last takes a
    /// number from the counter, used or not, so both number the same graph alike.
    std::pair<std::int32_t, bool> lookup(std::int32_t graphId) {
        if (!graph_.contains(graphId))
            throw NrbfError("the graph holds no object " + std::to_string(graphId));
        std::int32_t& id = ids_[static_cast<std::size_t>(graphId)];
        if (last_ == graphId) return {id, false};
        last_ = graphId;
        // Looking up A, B, A, A in a fresh writer gives A 1 and B 2; the third lookup uses up 3
        // but returns 1, and the fourth takes nothing.
        const std::int32_t number = next_++;
        if (id != 0) return {id, false};
        id = number;
        return {id, true};
    }

    // Writes the library record on the spot at first use of a name, so call it before the first
    // byte of the record that needs the id, or it would land in the middle of that record.
    std::int32_t library(const std::string& name) {
        auto [it, added] = libraries_.try_emplace(name, next_);
        if (added) {
            ++next_;
            // Forgets the last lookup, so the next one takes a number even for the same object.
            last_ = 0;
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
        // Only the low bytes are sent, so they must already hold the value's bit pattern.
        le(v.bits, primitiveSize(declared));
    }

    void classRecord(const NrbfObject& o, std::int32_t id) {
        if (!o.classInfo) throw NrbfError("a class object without its class");
        const NrbfClassInfo& info = *o.classInfo;
        const auto values = graph_.values(o);
        if (values.size() != info.members.size())
            throw NrbfError("an object of " + info.name + " has " + std::to_string(values.size()) +
                            " values for " + std::to_string(info.members.size()) + " members");

        // Objects of one class mostly come in a row (array elements): ask the map only on a change.
        if (&info != lastInfo_) {
            auto seen = metadata_.find(&info);
            lastInfo_ = &info;
            lastMetadataId_ = seen == metadata_.end() ? 0 : seen->second;
        }
        // Tests against 0, not for a positive id: metadata first sent with an inline value type
        // has a negative id.
        if (lastMetadataId_ != 0) {
            byte(NrbfRecord::ClassWithId);
            i32(id);
            i32(lastMetadataId_);
        } else {
            // Libraries first, so that every id the record names is already defined.
            std::int32_t libraryId = 0;
            if (!info.library.empty()) libraryId = library(info.library);
            for (const auto& m : info.members)
                if (m.type.kind == NrbfBinaryType::Class) library(m.type.library);
            // Must come before the member values. An inline value type among them changes
            // lastInfo_, and setting lastMetadataId_ after that would pair this id with the wrong
            // class.
            metadata_.emplace(&info, id);
            lastMetadataId_ = id;
            const bool system = info.library.empty();
            byte(system ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
            i32(id);
            text(info.name);
            i32(static_cast<std::int32_t>(info.members.size()));
            // Names, type kinds and type details are three separate runs in the record, hence
            // three loops over the members.
            for (const auto& m : info.members)
                text(m.name);
            for (const auto& m : info.members)
                u8(static_cast<std::uint8_t>(m.type.kind));
            for (const auto& m : info.members)
                typeInfo(m.type);
            if (!system) i32(libraryId);
        }
        // Primitive members go out as bare bytes, with their type known from the metadata; the
        // others each get a record of their own.
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const NrbfType& t = info.members[i].type;
            if (t.kind == NrbfBinaryType::Primitive)
                primitive(values[i], t.primitive);
            else
                value(values[i]);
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
            // Relies on library() having been called for this name; at() throws otherwise.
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
        // The id is the negated counter: with next_ at 7 it is -7, and next_ becomes 8. There is
        // no lookup, so last_ stays as it was and a value type referred to twice is written twice.
        if (target.kind == NrbfObject::Kind::Class && target.valueType) return classRecord(target, -next_++);
        const auto [id, first] = lookup(v.ref);
        if (first && target.kind == NrbfObject::Kind::String) {
            byte(NrbfRecord::BinaryObjectString);
            i32(id);
            return text(graph_.text(target));
        }
        byte(NrbfRecord::MemberReference);
        i32(id);
        // Queued at first reference only, so shared objects and cycles are written once.
        if (first) pending_.push_back(v.ref);
    }

    void elements(const NrbfObject& o) {
        const auto values = graph_.values(o);
        const bool primitives = o.elementType->kind == NrbfBinaryType::Primitive;
        for (std::size_t i = 0; i < values.size();) {
            if (primitives) {
                primitive(values[i++], o.elementType->primitive);
                continue;
            }
            // Nulls in a row are folded into one record: three nulls become ObjectNullMultiple256
            // with count 3, while 300 exceed its one-byte count and take ObjectNullMultiple.
            std::size_t run = 0;
            while (i + run < values.size() && values[i + run].isNull())
                ++run;
            if (run == 0) {
                // Advances `i` itself, as the run added below is 0 here.
                value(values[i++]);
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
        if (o.count > 0x7FFFFFFF) throw NrbfError("an array is too long for the stream");
        const auto length = static_cast<std::int32_t>(o.count);
        if (!o.elementType) throw NrbfError("an array without an element type");
        const NrbfType& t = *o.elementType;
        // Ahead of the switch, so that the library record precedes the array record and typeInfo()
        // finds the id.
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
            // The number of dimensions, followed by the length of that one.
            i32(1);
            i32(length);
            u8(static_cast<std::uint8_t>(t.kind));
            typeInfo(t);
        }
        elements(o);
    }

    void object(const NrbfObject& o, std::int32_t id) {
        switch (o.kind) {
        // Reached only when the root is a string; value() writes other strings in place and does
        // not queue them.
        case NrbfObject::Kind::String:
            byte(NrbfRecord::BinaryObjectString);
            i32(id);
            return text(graph_.text(o));
        case NrbfObject::Kind::Class:
            return classRecord(o, id);
        case NrbfObject::Kind::Array:
            return arrayRecord(o, id);
        }
    }

    const NrbfGraph& graph_;
    /// The output, of which the first `used_` bytes are written.
    std::vector<std::uint8_t> out_;
    std::size_t used_ = 0;
    /// Stream id by graph id; 0 until first referred to.
    std::vector<std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Id of the object that carried the full class metadata, keyed by the address of the class
    // info: equal infos at two addresses are each sent in full.
    std::unordered_map<const NrbfClassInfo*, std::int32_t> metadata_;
    const NrbfClassInfo* lastInfo_ = nullptr;
    std::int32_t lastMetadataId_ = 0;
    /// Objects sent by reference, in the order first referred to.
    std::vector<std::int32_t> pending_;
    std::int32_t next_ = 1;
    /// The graph id looked up last (0 for none).
    std::int32_t last_ = 0;
};

} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfGraph& graph) {
    return Writer(graph).run();
}

} // namespace engine
