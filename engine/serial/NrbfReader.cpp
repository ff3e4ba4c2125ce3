/*
 * Decodes a .NET binary object-graph stream into an NrbfGraph in one forward pass, then links and
 * checks it. Read builds a Reader, whose run loop takes the header and hands object records to
 * objectRecord, which reaches itself again through members, array and valueRecord for objects
 * written inline. Values gather in one shared buffer until their object is complete and goes into
 * the graph. References hold stream ids until finish, which needs the whole stream, turns them
 * into graph ids and then refuses cycles. A refused stream throws NrbfError, so no partial graph
 * is returned.
 */
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

/// What the reader knows of each stream id: the graph id of its object and, for an object that
/// brought class metadata, that metadata's index + 1. The ids a writer gives lie near 0 (one per
/// record, value types negative), so they sit in one array sized by the input, centred on 0;
/// any others go to a map.
class IdTable {
public:
    // Graph ids start at 1, so neither marker can be mistaken for one. Reading stands from the
    // moment an id is seen until its object is complete, so an inner object that reuses its
    // container's id counts as a duplicate.
    static constexpr std::int32_t Unused = 0, Reading = -1;
    struct Entry {
        std::int32_t graph = Unused;
        std::int32_t metadata = 0;
    };

    // The cap at 64 KiB bounds the table however large the input is. A stream of 800 bytes gives
    // half_ = 800 / 8 + 16 = 116, so near_ has 232 entries and covers ids -116 to 115.
    explicit IdTable(std::size_t bytes)
        : half_(std::min<std::size_t>(bytes, 1u << 16) / 8 + 16), near_(2 * half_) {}

    Entry& operator[](std::int32_t id) {
        if (Entry* e = nearby(id)) return *e;
        return others_[id];
    }
    Entry find(std::int32_t id) {
        if (Entry* e = nearby(id)) return *e;
        auto it = others_.find(id);
        return it == others_.end() ? Entry{} : it->second;
    }

private:
    // Widened to 64 bits because id + half_ could overflow 32 bits for ids near the ends of the
    // range. With half_ = 116, id -1 lands at index 115 and id 116 is outside.
    Entry* nearby(std::int32_t id) {
        const std::int64_t at = static_cast<std::int64_t>(id) + static_cast<std::int64_t>(half_);
        return at >= 0 && at < static_cast<std::int64_t>(near_.size()) ? &near_[static_cast<std::size_t>(at)]
                                                                       : nullptr;
    }

    // Must stay declared before near_, whose size is initialised from it.
    std::size_t half_;
    std::vector<Entry> near_;
    std::unordered_map<std::int32_t, Entry> others_;
};

const NrbfType stringType = NrbfType::String();
const NrbfType objectType{};

} // namespace

namespace nrbf_detail {

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits, NrbfClassCache* cache)
        : in_(bytes), limits_(limits), cache_(cache), ids_(bytes.size()) {
        // Room for a stream of usual size up front; a large one grows as it is read.
        const std::size_t usual = std::min<std::size_t>(bytes.size(), 1u << 16);
        graph_.reserve(usual / 16, usual / 8, usual / 2);
        buffer_.reserve(64);
        metadata_.reserve(8);
    }

    NrbfGraph run() {
        if (record() != NrbfRecord::SerializedStreamHeader) fail("the stream does not start with a header");
        rootStreamId_ = i32();
        i32(); // header id: unused
        const std::int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            const std::size_t at = pos_;
            const NrbfRecord r = record();
            if (r == NrbfRecord::MessageEnd) break;
            if (r == NrbfRecord::BinaryLibrary) {
                libraryRecord();
                continue;
            }
            if (!objectRecord(r, 0))
                fail("record " + std::to_string(static_cast<int>(r)) + " cannot stand alone", at);
        }
        finish();
        return std::move(graph_);
    }

private:
    // Kept out of line, so the paths that succeed stay small.
    [[noreturn, gnu::noinline, gnu::cold]] void fail(const std::string& what) const { fail(what, pos_); }
    [[noreturn, gnu::noinline, gnu::cold]] void fail(const std::string& what, std::size_t at) const {
        throw NrbfError("binary object stream, byte " + std::to_string(at) + ": " + what);
    }

    // Written as a subtraction so that a huge n cannot overflow. The difference cannot go below
    // zero, because pos_ moves forward only over bytes already checked here.
    void need(std::size_t n) const {
        if (in_.size() - pos_ < n) [[unlikely]]
            ended(n);
    }
    [[noreturn, gnu::noinline, gnu::cold]] void ended(std::size_t n) const {
        fail("the stream ends early (" + std::to_string(n) + " more bytes needed)");
    }
    std::size_t left() const { return in_.size() - pos_; }
    std::uint8_t u8() {
        need(1);
        return in_[pos_++];
    }
    // Assembles little-endian bytes by shifting, so the result does not depend on the host's byte
    // order: 2C 01 gives 0x2C | 0x01 << 8 = 300.
    std::uint64_t le(int size) {
        need(static_cast<std::size_t>(size));
        const std::uint8_t* p = in_.data() + pos_;
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4))); }
    NrbfRecord record() { return static_cast<NrbfRecord>(u8()); }

    /// A count that must be at least 0 and at most what `bytesEach` bytes per item leave room for.
    std::int32_t count(const char* what, std::size_t bytesEach) {
        const std::size_t at = pos_;
        const std::int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), at);
        // Dividing the bytes left avoids the overflow that multiplying n could cause. With 10
        // bytes left and one byte per item, 11 is refused before the caller allocates for it. A
        // bytesEach of 0 skips the check, as array lengths need because a few bytes can stand for
        // many nulls.
        if (bytesEach && static_cast<std::size_t>(n) > left() / bytesEach)
            fail(std::string(what) + " " + std::to_string(n) + " is more than the " + std::to_string(left()) +
                     " bytes left can hold",
                 at);
        return n;
    }

    std::string text() { return std::string(textView()); }
    /// A length-prefixed UTF-8 text, viewed in the input.
    std::string_view textView() {
        // Each byte gives 7 bits, lowest first, and its top bit says that another follows: AC 02
        // is 0x2C + (2 << 7) = 300. The shift test comes before the read, so a sixth byte is never
        // consumed.
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("a text length takes more than 5 bytes");
            const std::uint8_t b = u8();
            n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > 0x7FFFFFFF) fail("a text length " + std::to_string(n) + " does not fit 31 bits");
        need(n);
        const std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }

    void countValues(std::size_t n) {
        // Compares with the allowance left instead of adding first, so the sum cannot wrap.
        // Callers count before they fill buffer_, so a huge run of nulls is refused before it
        // takes memory.
        if (n > limits_.maxValues - values_)
            fail("the graph holds more than " + std::to_string(limits_.maxValues) + " values");
        values_ += n;
    }

    void libraryRecord() {
        const std::int32_t id = i32();
        std::string name = text();
        if (!libraries_.emplace(id, std::move(name)).second)
            fail("library id " + std::to_string(id) + " is used twice");
    }

    /// Libraries are sent before the first record that names them.
    const std::string& libraryName(std::int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library " + std::to_string(id) + " has not been defined", pos_ - 4);
        return it->second;
    }

    NrbfPrimitive primitiveType() {
        const std::uint8_t p = u8();
        // The accepted types are listed one by one so that gaps in the numbering, such as 4 and 5,
        // are refused here and not cast to a value that primitive() cannot size.
        switch (static_cast<NrbfPrimitive>(p)) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::Char:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::SByte:
        case NrbfPrimitive::Single:
        case NrbfPrimitive::UInt16:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::UInt64:
            return static_cast<NrbfPrimitive>(p);
        default:
            fail("unsupported primitive type " + std::to_string(p), pos_ - 1);
        }
    }

    NrbfValue primitive(NrbfPrimitive p) {
        std::uint64_t bits = 0;
        // Flipping the sign bit and then subtracting it copies it upward without a branch. For 8
        // bits, 0xFF becomes 0x7F - 0x80 = -1, all ones in 64 bits, while 5 becomes 0x85 - 0x80 =
        // 5.
        auto signExtend = [](std::uint64_t x, int bits) {
            const std::uint64_t m = 1ull << (bits - 1);
            return (x ^ m) - m;
        };
        switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
            bits = le(1);
            break;
        case NrbfPrimitive::SByte:
            bits = signExtend(le(1), 8);
            break;
        case NrbfPrimitive::Int16:
            bits = signExtend(le(2), 16);
            break;
        case NrbfPrimitive::UInt16:
            bits = le(2);
            break;
        case NrbfPrimitive::Int32:
            bits = signExtend(le(4), 32);
            break;
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            bits = le(4);
            break;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
            bits = le(8);
            break;
        case NrbfPrimitive::Char: {
            // One UTF-8 encoded character.
            const std::uint8_t lead = u8();
            // The lead byte tells how many bytes follow. For C3 A9, extra is 1, the mask 0x3F >> 1
            // = 0x1F leaves 3, and 3 << 6 | 0x29 gives 0xE9, the code point that is stored. A lead
            // of 0x80 to 0xBF is a continuation byte and is refused.
            const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
            if (extra < 0) fail("a character does not start a UTF-8 sequence", pos_ - 1);
            std::uint64_t c = extra ? lead & (0x3F >> extra) : lead;
            for (int i = 0; i < extra; ++i)
                c = c << 6 | (u8() & 0x3F);
            bits = c;
            break;
        }
        default:
            fail("unsupported primitive type");
        }
        return NrbfValue::Primitive(p, bits);
    }

    // Reads what follows a kind byte: a primitive code, a class name, or a class name and library
    // id; the other kinds carry nothing more. It must consume exactly that much, or the rest of
    // the stream is misread. cachedClass walks the same layout, so a change here has to be made
    // there too.
    NrbfType typeInfo(NrbfBinaryType kind) {
        NrbfType t;
        t.kind = kind;
        switch (kind) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            t.primitive = primitiveType();
            break;
        case NrbfBinaryType::SystemClass:
            t.className = text();
            break;
        case NrbfBinaryType::Class: {
            t.className = text();
            t.library = libraryName(i32());
            break;
        }
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
            break;
        default:
            fail("unknown member type " + std::to_string(static_cast<int>(kind)), pos_ - 1);
        }
        return t;
    }

    NrbfBinaryType binaryType() {
        const std::uint8_t k = u8();
        if (k > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray))
            fail("unknown member type " + std::to_string(k), pos_ - 1);
        return static_cast<NrbfBinaryType>(k);
    }

    /// A new object's stream id; its graph id is filled in once the object is complete.
    std::int32_t newId(std::size_t at) {
        const std::int32_t id = i32();
        if (id == 0) fail("object id 0", at);
        std::int32_t& slot = ids_[id].graph;
        if (slot != IdTable::Unused) fail("object id " + std::to_string(id) + " is used twice", at);
        slot = IdTable::Reading;
        return id;
    }

    /// Reads an object record (string, class or array) into the graph; false for a record
    /// kind that is not an object.
    bool objectRecord(NrbfRecord r, int depth, std::int32_t* idOut = nullptr) {
        const std::size_t at = pos_ - 1;
        // Inline objects recurse through members or array and then valueRecord, one depth step
        // each, so this limit bounds the use of the call stack.
        if (depth > limits_.maxDepth)
            fail("records nested deeper than " + std::to_string(limits_.maxDepth), at);
        NrbfObject o;
        std::int32_t id = 0;
        // Inline objects share buffer_ with their container, stacked on top of its values. If the
        // container has pushed 2 values when an inner object with 3 starts, start is 2, elements 2
        // to 4 go to the graph and the buffer shrinks to 2 again.
        const std::size_t start = buffer_.size();
        switch (r) {
        case NrbfRecord::BinaryObjectString: {
            id = newId(at);
            // Strings skip the buffer, since the graph keeps their text apart from values. addText
            // makes a new object each time, so two string records with equal text stay two
            // objects.
            ids_[id].graph = graph_.addText(textView());
            if (idOut) *idOut = id;
            return true;
        }
        case NrbfRecord::ClassWithId:
        case NrbfRecord::SystemClassWithMembers:
        case NrbfRecord::ClassWithMembers:
        case NrbfRecord::SystemClassWithMembersAndTypes:
        case NrbfRecord::ClassWithMembersAndTypes:
            id = newId(at);
            o.kind = NrbfObject::Kind::Class;
            // The metadata is registered before the members are read, so an inline member can
            // already refer to it with ClassWithId.
            o.classInfo = classInfo(r, id, at);
            // A class record met inside another record is taken as an inline value type;
            // referenced instances stand at depth 0.
            o.valueType = depth > 0;
            members(o, depth);
            break;
        case NrbfRecord::BinaryArray:
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::ArraySingleObject:
        case NrbfRecord::ArraySingleString:
            id = newId(at);
            o.kind = NrbfObject::Kind::Array;
            array(r, o, depth);
            break;
        case NrbfRecord::SerializedStreamHeader:
        case NrbfRecord::MemberPrimitiveTyped:
        case NrbfRecord::MemberReference:
        case NrbfRecord::ObjectNull:
        case NrbfRecord::MessageEnd:
        case NrbfRecord::BinaryLibrary:
        case NrbfRecord::ObjectNullMultiple256:
        case NrbfRecord::ObjectNullMultiple:
            return false;
        default:
            fail("unknown record kind " + std::to_string(static_cast<int>(r)), at);
        }
        // Inline objects are added before their container, so they get lower graph ids than it
        // does. The graph copies the values, and only then may the buffer be cut back.
        ids_[id].graph = graph_.add(std::move(o), std::span(buffer_).subspan(start));
        buffer_.resize(start);
        if (idOut) *idOut = id;
        return true;
    }

    const NrbfClassInfo* classInfo(NrbfRecord r, std::int32_t id, std::size_t at) {
        if (r == NrbfRecord::ClassWithId) {
            const std::int32_t metadataId = i32();
            // The index is stored plus one so that 0, the default entry, means the object brought
            // no metadata. An object that itself came as ClassWithId has none either, so records
            // must name the one that sent the full description.
            const std::int32_t index = ids_.find(metadataId).metadata;
            if (index <= 0)
                fail("class metadata of object " + std::to_string(metadataId) + " has not been sent", at);
            return metadata_[static_cast<std::size_t>(index - 1)];
        }
        if (cache_) {
            if (const NrbfClassInfoPtr known = cachedClass(r)) {
                const NrbfClassInfo* kept = graph_.keep(known);
                metadata_.push_back(kept);
                ids_[id].metadata = static_cast<std::int32_t>(metadata_.size());
                return kept;
            }
        }
        auto info = std::make_shared<NrbfClassInfo>();
        info->name = text();
        const std::int32_t n = count("member count", 1);
        info->members.resize(static_cast<std::size_t>(n));
        for (auto& m : info->members)
            m.name = text();
        info->hasTypes =
            r == NrbfRecord::SystemClassWithMembersAndTypes || r == NrbfRecord::ClassWithMembersAndTypes;
        if (info->hasTypes) {
            std::vector<NrbfBinaryType> kinds(info->members.size());
            for (auto& k : kinds)
                k = binaryType();
            for (std::size_t i = 0; i < kinds.size(); ++i)
                info->members[i].type = typeInfo(kinds[i]);
        }
        if (r == NrbfRecord::ClassWithMembers || r == NrbfRecord::ClassWithMembersAndTypes)
            info->library = libraryName(i32());
        // key_ still holds this record, left by the miss in cachedClass. Filing waits until the
        // record has been read in full, and must come before the move below empties info. A full
        // cache takes no more classes but still answers for those it has.
        if (cache_ && cache_->classes_.size() < cache_->maxClasses)
            cache_->classes_.emplace(cache_->key_, info);
        const NrbfClassInfo* kept = graph_.keep(std::move(info));
        metadata_.push_back(kept);
        ids_[id].metadata = static_cast<std::int32_t>(metadata_.size());
        return kept;
    }

    /// The metadata of the class record ahead, when the cache has seen the same record: name,
    /// members, types and library names. Reads past it on a hit; on a miss the position is left
    /// as it was and the cache's key holds the record, to file it under once it is read.
    NrbfClassInfoPtr cachedClass(NrbfRecord r) {
        const std::size_t begin = pos_;
        // The key is built inside the cache itself, on hits as well as misses, so one cache must
        // not serve two reads at the same time.
        std::string& key = cache_->key_;
        key.assign(1, static_cast<char>(r));
        // The length goes first so that neighbouring texts cannot run together: without it, "ab",
        // "c" and "a", "bc" would give the same key.
        auto add = [&](std::string_view v) {
            const auto n = static_cast<std::uint32_t>(v.size());
            key.append(reinterpret_cast<const char*>(&n), sizeof n).append(v);
        };
        add(textView());
        const std::int32_t n = count("member count", 1);
        for (std::int32_t i = 0; i < n; ++i)
            add(textView());
        if (r == NrbfRecord::SystemClassWithMembersAndTypes || r == NrbfRecord::ClassWithMembersAndTypes) {
            need(static_cast<std::size_t>(n));
            const std::size_t kinds = pos_;
            pos_ += static_cast<std::size_t>(n);
            key.append(reinterpret_cast<const char*>(in_.data() + kinds), static_cast<std::size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) {
                switch (static_cast<NrbfBinaryType>(in_[kinds + static_cast<std::size_t>(i)])) {
                case NrbfBinaryType::Primitive:
                case NrbfBinaryType::PrimitiveArray:
                    key += static_cast<char>(primitiveType());
                    break;
                case NrbfBinaryType::SystemClass:
                    add(textView());
                    break;
                case NrbfBinaryType::Class:
                    add(textView());
                    // Library ids may differ from stream to stream, so the key uses the name
                    // behind the id.
                    add(libraryName(i32()));
                    break;
                default:
                    break; // no type information; unknown kinds are refused by the full read
                }
            }
        }
        if (r == NrbfRecord::ClassWithMembers || r == NrbfRecord::ClassWithMembersAndTypes)
            add(libraryName(i32()));
        if (auto it = cache_->classes_.find(key); it != cache_->classes_.end()) return it->second;
        pos_ = begin;
        return nullptr;
    }

    void members(NrbfObject& o, int depth) {
        const auto& ms = o.classInfo->members;
        countValues(ms.size());
        for (const auto& m : ms) {
            // A typed primitive has no record byte in front: an Int32 is just its 4 bytes. Without
            // types, or for another kind, each value is a record of its own.
            if (o.classInfo->hasTypes && m.type.kind == NrbfBinaryType::Primitive) {
                buffer_.push_back(primitive(m.type.primitive));
                continue;
            }
            // Any run record sets nulls to at least 1, so even a run of one is refused here; a
            // single null has to be ObjectNull.
            std::size_t nulls = 0;
            const NrbfValue v = valueRecord(depth, nulls);
            buffer_.push_back(v);
            if (nulls) fail("a run of nulls stands for a class member");
        }
    }

    /// One value record: null, primitive, reference, or an object written inline. A run of
    /// nulls is returned as one null with the run's length in `nulls`.
    NrbfValue valueRecord(int depth, std::size_t& nulls) {
        // Loops only because a library definition may come before the value it serves.
        for (;;) {
            const std::size_t at = pos_;
            const NrbfRecord r = record();
            switch (r) {
            case NrbfRecord::ObjectNull:
                return NrbfValue::Null();
            case NrbfRecord::ObjectNullMultiple256:
                nulls = u8();
                if (nulls == 0) fail("a run of zero nulls", at);
                return NrbfValue::Null();
            case NrbfRecord::ObjectNullMultiple: {
                const std::int32_t n = i32();
                if (n <= 0) fail("a run of " + std::to_string(n) + " nulls", at);
                nulls = static_cast<std::size_t>(n);
                return NrbfValue::Null();
            }
            case NrbfRecord::MemberReference:
                return NrbfValue::Ref(i32()); // a stream id until the end of the stream
            case NrbfRecord::MemberPrimitiveTyped:
                return primitive(primitiveType());
            case NrbfRecord::BinaryLibrary:
                libraryRecord();
                continue;
            default: {
                // The inline object is referred to by its stream id, not its graph id, because
                // finish translates every reference in the graph once.
                std::int32_t id = 0;
                if (!objectRecord(r, depth + 1, &id))
                    fail("record " + std::to_string(static_cast<int>(r)) + " where a value belongs", at);
                return NrbfValue::Ref(id);
            }
            }
        }
    }

    void array(NrbfRecord r, NrbfObject& o, int depth) {
        const std::size_t at = pos_;
        std::int32_t length = 0;
        switch (r) {
        case NrbfRecord::BinaryArray: {
            const std::uint8_t shape = u8();
            const std::int32_t rank = i32();
            if (rank != 1) fail("arrays of rank " + std::to_string(rank) + " are not supported", at);
            if (shape != 0 && shape != 1 && shape != 3 && shape != 4)
                fail("array shape " + std::to_string(shape) + " is not supported", at);
            length = count("array length", 0);
            if (shape >= 3) i32(); // lower bound: the elements are the same either way
            o.elementType = elementType(typeInfo(binaryType()));
            break;
        }
        case NrbfRecord::ArraySinglePrimitive:
            length = count("array length", 0);
            o.elementType = elementType(NrbfType::Primitive(primitiveType()));
            break;
        case NrbfRecord::ArraySingleObject:
            length = count("array length", 0);
            o.elementType = &objectType;
            break;
        default:
            length = count("array length", 0);
            o.elementType = &stringType;
        }
        const auto n = static_cast<std::size_t>(length);
        if (o.elementType->kind == NrbfBinaryType::Primitive) {
            if (n > left())
                fail("array length " + std::to_string(n) + " is more than the bytes left can hold", at);
            countValues(n);
            for (std::size_t i = 0; i < n; ++i)
                buffer_.push_back(primitive(o.elementType->primitive));
            return;
        }
        // Each element takes at least one byte, except inside a run of nulls: grow as read. An
        // object written inline takes its own values out of the buffer when it is complete.
        for (std::size_t have = 0; have < n;) {
            std::size_t nulls = 0;
            const NrbfValue v = valueRecord(depth, nulls);
            const std::size_t add = nulls ? nulls : 1;
            // With length 5, a reference and then a run of 4 moves `have` from 0 to 1 to 5. A run
            // of 5 there would exceed the 4 places left.
            if (add > n - have)
                fail("a run of " + std::to_string(add) + " nulls overruns an array of " + std::to_string(n));
            countValues(add);
            if (add == 1)
                buffer_.push_back(v);
            else
                buffer_.insert(buffer_.end(), add, v);
            have += add;
        }
    }

    /// The graph's one copy of an element type: arrays of one type share it.
    const NrbfType* elementType(NrbfType t) {
        for (const NrbfType* k : types_)
            if (k->kind == t.kind && k->primitive == t.primitive && k->className == t.className &&
                k->library == t.library)
                return k;
        if (types_.size() >= 16) return graph_.keep(std::move(t)); // a stream of many types: stop looking
        types_.push_back(graph_.keep(std::move(t)));
        return types_.back();
    }

    /// Every reference names an object of the stream: stream ids become graph ids.
    void finish() {
        // References may point forward, so ids can only be resolved now. An unknown id yields the
        // default entry, whose 0 is refused, and find leaves the table unchanged.
        auto resolve = [&](std::int32_t streamId, const char* what) {
            const std::int32_t id = ids_.find(streamId).graph;
            if (id <= 0)
                throw NrbfError("binary object stream: " + std::string(what) + std::to_string(streamId) +
                                ", which the stream does not hold");
            return id;
        };
        graph_.root = resolve(rootStreamId_, "the root is object ");
        for (NrbfValue& v : graph_.allValues())
            if (v.kind == NrbfValue::Kind::Reference) v.ref = resolve(v.ref, "a reference to object ");
        // Has to come after the loop above, because it uses each ref as a graph id to index its
        // state.
        refuseCycles();
    }

    /// Depth-first over every object, iteratively, so a long chain cannot exhaust the stack.
    void refuseCycles() {
        // Open means the object is on the current path, Done that everything below it has been
        // checked. Reaching a Done object is fine, since two objects may share a third: A to B, A
        // to C and B to C pass, but C back to A meets an Open one.
        enum : std::uint8_t { Unseen, Open, Done };
        std::vector<std::uint8_t> state(graph_.size() + 1, Unseen);
        std::vector<std::pair<std::int32_t, std::size_t>> stack;
        for (std::int32_t start = 1; start <= static_cast<std::int32_t>(graph_.size()); ++start) {
            if (state[static_cast<std::size_t>(start)] != Unseen) continue;
            stack.emplace_back(start, 0);
            state[static_cast<std::size_t>(start)] = Open;
            while (!stack.empty()) {
                const std::int32_t id = stack.back().first;
                // Kept in the stack entry so that the scan resumes after the last reference
                // followed instead of starting again.
                std::size_t& next = stack.back().second;
                const auto values = graph_.values(id);
                while (next < values.size() && values[next].kind != NrbfValue::Kind::Reference)
                    ++next;
                if (next == values.size()) {
                    state[static_cast<std::size_t>(id)] = Done;
                    stack.pop_back();
                    continue;
                }
                // Advances `next` before the emplace_back below, which may move the stack's
                // entries and leave that reference dangling.
                const std::int32_t to = values[next++].ref;
                auto& s = state[static_cast<std::size_t>(to)];
                if (s == Open)
                    throw NrbfError("binary object stream: an object refers back to itself through its "
                                    "members (a cycle)");
                if (s == Unseen) {
                    s = Open;
                    stack.emplace_back(to, 0);
                }
            }
        }
    }

    std::span<const std::uint8_t> in_;
    const NrbfReader::Limits& limits_;
    NrbfClassCache* cache_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    NrbfGraph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    /// Class metadata by the stream id of the object that brought it.
    std::vector<const NrbfClassInfo*> metadata_;
    std::vector<const NrbfType*> types_;
    IdTable ids_;
    /// The values of the objects being read, innermost last.
    std::vector<NrbfValue> buffer_;
    // The header names the root before its object has been read, so the id is kept here for
    // finish.
    std::int32_t rootStreamId_ = 0;
};

} // namespace nrbf_detail

NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> bytes) {
    return Read(bytes, Limits{});
}

NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> bytes, const Limits& limits, NrbfClassCache* cache) {
    // Each call gets a fresh Reader; only the cache, when given, carries anything from one stream
    // to the next.
    return nrbf_detail::Reader(bytes, limits, cache).run();
}

} // namespace engine
