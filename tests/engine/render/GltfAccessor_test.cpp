/*
 * Builds tiny glTF models in memory and reads them through GltfAccessor, first checking the values
 * and then the refusals. OneAccessor holds the model, which a test may alter before it calls read.
 * A refusal comes either when the GltfAccessor is constructed or from the typed floats or integers
 * call on it. Both throw an EngineError whose text starts with the label passed by read.
 */
#include "engine/render/GltfAccessor.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace engine;

namespace {

// The glTF codes for component types. The number 5120 also appears in the message expected for
// signed bytes.
constexpr int Byte = 5120, UByte = 5121, UShort = 5123, UInt = 5125, Float = 5126;

/// A model of one buffer holding `bytes`, one view over all of it, and one accessor over the view.
struct OneAccessor {
    tinygltf::Model model;

    // The count and the stride in bytes are passed separately from the values, so a test can make
    // them disagree with the data. A stride of 0 means tightly packed elements.
    template <class T>
    OneAccessor(const std::vector<T>& values, int componentType, int type, size_t count, size_t stride = 0) {
        model.buffers.resize(1);
        model.buffers[0].data.resize(values.size() * sizeof(T));
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!values.empty())
            std::memcpy(model.buffers[0].data.data(), values.data(), model.buffers[0].data.size());
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteLength = model.buffers[0].data.size();
        view.byteStride = stride;
        model.bufferViews.push_back(view);
        tinygltf::Accessor acc;
        acc.bufferView = 0;
        acc.componentType = componentType;
        acc.type = type;
        acc.count = count;
        model.accessors.push_back(acc);
    }
    tinygltf::Accessor& accessor() { return model.accessors[0]; }
    GltfAccessor read() const { return GltfAccessor(model, 0, "TEST"); }
};

TEST(GltfAccessor, ReadsStridedNormalizedAndShortElements) {
    // Two VEC2 floats, each followed by a float of something else.
    const OneAccessor strided(std::vector<float>{1, 2, 99, 3, 4, 99}, Float, TINYGLTF_TYPE_VEC2, 2, 12);
    // Each element takes 8 of the 12 bytes in a stride, so the 99s are skipped. The file has two
    // components where three are asked for, and the third comes from the default.
    const auto xy = strided.read().floats<3>({7, 7, 7});
    EXPECT_EQ(xy, (std::vector<std::array<float, 3>>{{1, 2, 7}, {3, 4, 7}})) << "the third keeps its default";

    OneAccessor bytes(std::vector<std::uint8_t>{0, 51, 255, 0}, UByte, TINYGLTF_TYPE_VEC4, 1);
    // Without the normalized flag the bytes come out as whole values, 51 as 51.0.
    EXPECT_EQ(bytes.read().floats<4>()[0], (std::array<float, 4>{0, 51, 255, 0}));
    // Asking for two components of a four-component element drops the rest, and bytes are within
    // the limit of shorts.
    EXPECT_EQ(bytes.read().integers<2>(GltfAccessor::Widest::Short)[0],
              (std::array<std::uint32_t, 2>{0, 51}));
    bytes.accessor().normalized = true;
    // Normalized bytes are divided by 255, so 51 becomes 0.2 and 255 becomes 1.
    EXPECT_EQ(bytes.read().floats<4>()[0], (std::array<float, 4>{0, 0.2f, 1, 0}));

    OneAccessor shorts(std::vector<std::uint16_t>{65535, 7}, UShort, TINYGLTF_TYPE_SCALAR, 2);
    shorts.accessor().normalized = true;
    // The divisor follows the component type: for shorts 65535 / 65535 is 1.
    EXPECT_EQ(shorts.read().floats<1>()[0][0], 1.0f);

    const OneAccessor ints(std::vector<std::uint32_t>{16777217, 4000000000u}, UInt, TINYGLTF_TYPE_SCALAR, 2);
    EXPECT_EQ(ints.read().integers<1>()[1][0], 4000000000u) << "whole numbers never pass through a float";

    OneAccessor empty(std::vector<float>{}, Float, TINYGLTF_TYPE_VEC3, 0);
    // In tinygltf -1 means that the accessor has no view. With a count of 0 that is accepted and
    // gives an empty list.
    empty.accessor().bufferView = -1;
    EXPECT_TRUE(empty.read().floats<3>().empty()) << "nothing to read needs no buffer";
}

TEST(GltfAccessor, RefusesWhatItCannotReadSafelyOrExactly) {
    // As two VEC3 elements these take 2 * 12 = 24 bytes and fill the view exactly. A count of 3
    // needs 36, and a view of 28 is longer than the buffer.
    const std::vector<float> six{1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        std::function<void(OneAccessor&)> spoil;
        // Left empty where the constructor itself must refuse; otherwise it makes the read that
        // must fail.
        std::function<void(const GltfAccessor&)> use;
        const char* mentions;
    } cases[] = {
        {"sparse", [](OneAccessor& a) { a.accessor().sparse.isSparse = true; }, {}, "sparse"},
        {"signed bytes",
         [](OneAccessor& a) { a.accessor().componentType = Byte; },
         {},
         "component type 5120"},
        {"an unknown element type", [](OneAccessor& a) { a.accessor().type = 99; }, {}, "element type"},
        {"a count past the view",
         [](OneAccessor& a) {
             a.model.buffers[0].data.resize(64); // the buffer would hold it; the view does not
             a.accessor().count = 3;
         },
         {},
         "reaches past its buffer"},
        {"a view past the buffer",
         [](OneAccessor& a) { a.model.bufferViews[0].byteLength = 28; },
         {},
         "reaches past its buffer"},
        {"an offset that wraps",
         [](OneAccessor& a) { a.accessor().byteOffset = ~size_t{0} - 3; },
         {},
         "reaches past its buffer"},
        {"a stride shorter than an element",
         [](OneAccessor& a) { a.model.bufferViews[0].byteStride = 4; },
         {},
         "reaches past its buffer"},
        {"no buffer", [](OneAccessor& a) { a.model.bufferViews[0].buffer = 3; }, {}, "has no buffer"},
        {"ints read as reals", [](OneAccessor& a) { a.accessor().componentType = UInt; },
         [](const GltfAccessor& g) { g.floats<3>(); }, "must hold floats"},
        {"floats read as whole numbers", [](OneAccessor&) {}, [](const GltfAccessor& g) { g.integers<3>(); },
         "must hold unsigned"},
        {"ints where shorts are the widest", [](OneAccessor& a) { a.accessor().componentType = UInt; },
         [](const GltfAccessor& g) { g.integers<3>(GltfAccessor::Widest::Short); }, "bytes or shorts"},
        {"normalized whole numbers",
         [](OneAccessor& a) {
             // Shorts need only 2 * 6 = 12 of the 24 bytes, so the range is fine and the
             // normalized flag alone causes the refusal.
             a.accessor().componentType = UShort;
             a.accessor().normalized = true;
         },
         [](const GltfAccessor& g) { g.integers<3>(); }, "must hold unsigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh, readable model for each case, so that one spoiled property does not carry over
        // into the next.
        OneAccessor a(six, Float, TINYGLTF_TYPE_VEC3, 2);
        c.spoil(a);
        try {
            const GltfAccessor g = a.read();
            // Calling an empty std::function would throw std::bad_function_call, which the handler
            // below does not catch.
            if (c.use) c.use(g);
            // Reached only when neither the construction nor the read threw.
            ADD_FAILURE() << "was read";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind("TEST", 0), 0u) << e.what();
        }
    }
}

} // namespace
