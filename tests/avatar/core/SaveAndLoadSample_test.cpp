/*
 * Runs a sample component through saving an avatar, changing it at random and loading it back, and
 * checks that the saved look returns. The fixture wires one avatar, a randomiser, a load button
 * and a size label to the sample, builds the avatar once, and only then starts counting
 * CharacterUpdated events. Loads and random changes take effect through a build, so the tests call
 * buildAll after them and before comparing. The first test covers the reported sizes and the state
 * before a save; the second goes through the load switches and then the binary form.
 */
#include "avatar/definition/BinaryDefinition.h"
#include "avatar/definition/SaveAndLoadSample.h"
#include "avatar/definition/ZELRandomAvatar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

struct SaveAndLoadSampleTest : AvatarFixture {
    DynamicCharacterAvatar* avatar = nullptr;
    SaveAndLoadSample* sample = nullptr;
    engine::Button* load = nullptr;
    engine::Text* sizes = nullptr;
    // CharacterUpdated calls since the last reset. The listener is added after the build in SetUp,
    // so that first build is not counted.
    int updates = 0;

    void SetUp() override {
        AvatarFixture::SetUp();
        avatar = addAvatar("HumanFemale");
        auto* obj = eng.createObject("Sample");
        sample = obj->addComponent<SaveAndLoadSample>();
        sample->Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
        sample->Randomizer = engine::Handle<ZELRandomAvatar>(obj->addComponent<ZELRandomAvatar>());
        load = eng.createObject("Load")->addComponent<engine::Button>();
        sample->LoadButton = engine::Handle<engine::Button>(load);
        sizes = eng.createObject("Sizes")->addComponent<engine::Text>();
        sample->SizesText = engine::Handle<engine::Text>(sizes);
        ASSERT_GT(buildAll(), 0);
        avatar->CharacterUpdated->AddListener([this](ZELData&) { ++updates; });
    }

    /// The saved avatar's description, to compare a loaded one with.
    std::string described() { return avatar->GetAvatarDefinition(true).ToCompressedString("|"); }
};

} // namespace

TEST_F(SaveAndLoadSampleTest, SaveReportsEveryFormsSizeAndEnablesLoading) {
    EXPECT_FALSE(load->interactable) << "nothing to load before the first save";
    sample->LoadZEL();
    // A result of 1 comes here with no CharacterUpdated call at all, so a positive buildAll result
    // does not by itself show that an avatar was built. The updates counter is what proves that
    // the load did nothing.
    EXPECT_EQ(buildAll(), 1) << "a load before any save does nothing";
    EXPECT_EQ(updates, 0);

    // The checks on the missing "C:" section and the empty colour list below hold only when no
    // colour differs from its default, so this must happen before SaveZEL.
    for (const auto& c : avatar->characterColors)
        c->Reset(); // every colour default
    sample->SaveZEL();
    EXPECT_TRUE(load->interactable);
    // The three string sizes are counted at two bytes a character, so a string of 100 characters
    // is reported as 200 bytes. The ASCII and binary forms further down are counted at one byte
    // per element.
    EXPECT_EQ(sample->saveStringSize, static_cast<std::int32_t>(2 * sample->saveString.size()));
    EXPECT_EQ(sample->avatarStringSize, static_cast<std::int32_t>(2 * sample->avatarString.size()));
    EXPECT_EQ(sample->compressedStringSize, static_cast<std::int32_t>(2 * sample->compressedString.size()));
    const AvatarDefinition adf = avatar->GetAvatarDefinition(true);
    EXPECT_EQ(sample->asciiStringSize, static_cast<std::int32_t>(adf.ToASCIIString().size()));
    const auto binary = BinaryDefinition::ToBinary(engine::NrbfFormatter(), adf);
    EXPECT_EQ(sample->binarySize, static_cast<std::int32_t>(binary.size()));
    for (const std::string& shown : {"Packed recipe: " + std::to_string(sample->saveStringSize) + " bytes",
                                     "Binary: " + std::to_string(sample->binarySize) + " bytes"})
        EXPECT_NE(sizes->text.find(shown), std::string::npos) << sizes->text;

    // An avatar with only default colours: no colour sections, an empty (not absent) binary list.
    EXPECT_EQ(sample->compressedString.find("C:"), std::string::npos) << sample->compressedString;
    // Reads back the same bytes whose size was checked above. Colors must be present but empty,
    // and the whole definition must equal the one that was written, so an absent list and an empty
    // one are not interchangeable here.
    const AvatarDefinition back = BinaryDefinition().FromBinary(binary, engine::NrbfFormatter());
    ASSERT_TRUE(back.Colors);
    EXPECT_TRUE(back.Colors->empty());
    EXPECT_EQ(back, adf);
}

TEST_F(SaveAndLoadSampleTest, EachLoadPathBringsTheSavedAvatarBack) {
    sample->GenerateANewZEL();
    ASSERT_GT(buildAll(), 0);
    sample->SaveZEL();
    const std::string saved = described();
    // Both switches in each combination, including both on at once. The first pair, with both off,
    // loads the packed recipe and is the one path compared with a tolerance.
    const struct {
        bool useAvatarDefinition, useCompressedString;
    } paths[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& p : paths) {
        SCOPED_TRACE(std::to_string(p.useAvatarDefinition) + std::to_string(p.useCompressedString));
        // Draws again while the random avatar happens to match the saved one. Without this, a load
        // that changed nothing could pass.
        do
            sample->GenerateANewZEL();
        while (described() == saved);
        ASSERT_GT(buildAll(), 0);
        sample->useAvatarDefinition = p.useAvatarDefinition;
        sample->useCompressedString = p.useCompressedString;
        // Cleared after the random avatar has been built, so that the count of 1 below belongs to
        // the load alone.
        updates = 0;
        sample->LoadZEL();
        ASSERT_GT(buildAll(), 0);
        EXPECT_EQ(updates, 1) << "one build per load";
        const AvatarDefinition now = avatar->GetAvatarDefinition(true);
        // Parsed back into fields because the packed recipe rounds DNA, which would make a
        // comparison of whole texts fail on that path.
        const AvatarDefinition then = AvatarDefinition::FromCompressedString(saved, '|');
        EXPECT_EQ(now.RaceName, then.RaceName);
        EXPECT_EQ(now.Wardrobe, then.Wardrobe);
        if (!p.useAvatarDefinition && !p.useCompressedString) {
            // Packed recipe text keeps DNA in bytes: within half a step of 1/255.
            ASSERT_TRUE(now.Dna && then.Dna);
            for (const auto& d : *then.Dna) {
                const auto it = std::find_if(now.Dna->begin(), now.Dna->end(),
                                             [&](const DnaDef& n) { return n.Name == d.Name; });
                // DNA missing from the loaded avatar counts as 0.5, so leaving an entry out is
                // accepted only if its saved value was within about 0.0021 of 0.5. As an example
                // of the rounding, 0.25 * 255 is 63.75; stored as 64 it reads back as 0.25098,
                // well inside the limit.
                const float value = it == now.Dna->end() ? 0.5f : it->Value();
                EXPECT_NEAR(value, d.Value(), 0.5f / 255 + 1e-4f) << d.Name;
            }
        } else {
            EXPECT_EQ(now.Dna, then.Dna);
            EXPECT_EQ(now.Colors, then.Colors);
        }
    }

    // The binary form, through the avatar the same way.
    const engine::NrbfFormatter bf;
    // Made from the saved text and not from the current avatar, which by now is whatever the last
    // load left. The final text comparison therefore covers text to definition, to binary, to
    // avatar and back to text, with no tolerance.
    const auto bytes = BinaryDefinition::ToBinary(bf, AvatarDefinition::FromCompressedString(saved, '|'));
    do
        sample->GenerateANewZEL();
    while (described() == saved);
    ASSERT_GT(buildAll(), 0);
    avatar->LoadAvatarDefinition(BinaryDefinition().FromBinary(bytes, bf), false, true);
    avatar->BuildCharacter(false, false);
    ASSERT_GT(buildAll(), 0);
    EXPECT_EQ(described(), saved);
}
