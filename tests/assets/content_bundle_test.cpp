/*
 * Tests content bundles, which are zip archives opened from memory or from a file and read back as
 * text assets. One helper builds the archives, and the tests then look entries up by name, feed in
 * hostile names and damaged bytes, and follow what unloading does to objects already handed out.
 * Loaded bundles are tracked in one list for the whole process, so the fixture unloads them all
 * after each test.
 */
#include "engine/assets/content_bundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "asset_fixtures.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace {

using engine::ContentBundle;
using engine::TextAsset;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds a zip archive in memory; `store` keeps entries uncompressed so tests can
// find and damage their bytes.
std::vector<unsigned char> MakeZip(const Entries& entries, bool store = false) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to this source. The extra reference taken here
    // keeps the buffer alive so the finished bytes can be read back below, and zip_source_free
    // drops it at the end.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        // The last argument, 0, means libzip neither frees nor copies the data. The source points
        // into entries, which must stay alive until zip_close has written the archive.
        zip_source_t* data = zip_source_buffer(za, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(za, name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (store && index >= 0) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Entry data is read, compressed and written only now. Until this call the buffer behind src
    // holds no archive.
    zip_close(za);
    std::vector<unsigned char> bytes;
    zip_source_open(src);
    // Seeking to the end and asking for the position gives the archive's size. The second seek
    // goes back to the start for the read.
    zip_source_seek(src, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, bytes.data(), bytes.size());
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&error);
    return bytes;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. A failed open is reported here and comes back as null.
std::shared_ptr<ContentBundle> OpenOrDie(const Entries& entries) {
    auto bundle = ContentBundle::OpenFromMemory(MakeZip(entries), "test bundle");
    EXPECT_TRUE(bundle.ok()) << bundle.error();
    return bundle.ok() ? *bundle : nullptr;
}

class ContentBundleTest : public ::testing::Test {
protected:
    // Without this, bundles left by one test would be counted by AllLoaded in another.
    void TearDown() override { ContentBundle::UnloadAll(true); }
};

TEST_F(ContentBundleTest, LoadsNamedAssets) {
    auto bundle = OpenOrDie({{"english.json", "{\"lang\": \"en\"}"},
                             {"russian.json", "{\"lang\": \"ru\"}"},
                             {"lists/europe.txt", "spain"},
                             {"folder/", ""}});
    ASSERT_TRUE(bundle);
    // Names keep their folder, extension and archive order. The folder entry is not listed as an
    // asset.
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"english.json", "russian.json", "lists/europe.txt"}));

    struct Case {
        std::string name;
        std::string text;  // empty: not found
    };
    const std::vector<Case> cases = {
        {"english", "{\"lang\": \"en\"}"},
        {"russian.json", "{\"lang\": \"ru\"}"},
        {"English", "{\"lang\": \"en\"}"},  // archive tools disagree on case
        {"lists/europe", "spain"},
        {"europe", "spain"},  // the file name alone, as it is unique
        {"french", ""},
        {"english.txt", ""},  // wrong extension for the entry
        {"folder", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asset = bundle->Load<TextAsset>(c.name);
        // Contains and Load must agree on every spelling, found or not.
        EXPECT_EQ(bundle->Contains(c.name), !c.text.empty());
        if (c.text.empty()) {
            EXPECT_EQ(asset, nullptr);
        } else {
            ASSERT_TRUE(asset);
            EXPECT_EQ(asset->text(), c.text);
        }
    }
    // Comparing shared pointers checks identity, not text: both spellings must give the very same
    // object.
    EXPECT_EQ(bundle->Load<TextAsset>("english"), bundle->Load<TextAsset>("english.json"));
}

TEST_F(ContentBundleTest, OpensFromAFile) {
    ScratchFolder dir;
    // The file name has no extension, so the bundle has to open without one.
    const std::string file = dir.Write("Downloads/Android/details/settings", MakeZip({{"Game.json", "{}"}}));
    auto bundle = ContentBundle::Open(file);
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    ASSERT_TRUE((*bundle)->Load<TextAsset>("Game"));
    EXPECT_EQ((*bundle)->Source(), file);

    auto missing = ContentBundle::Open(dir / "nothing/here");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("nothing/here"), std::string::npos);
}

TEST_F(ContentBundleTest, RefusesArchivesWithEscapingNames) {
    // Covers parent steps, absolute paths and drive letters, with both kinds of slash. For
    // example, a/../../evil.json goes down one level and up two, ending one level above the root.
    for (const std::string name : {"../evil.json", "a/../../evil.json", "/etc/evil.json", "..\\evil.json",
                                   "a\\..\\..\\evil.json", "C:evil.json", "\\evil.json"}) {
        SCOPED_TRACE(name);
        // A harmless entry comes first, which shows that one bad name refuses the whole archive
        // and not just its own entry.
        auto bundle = ContentBundle::OpenFromMemory(MakeZip({{"good.json", "{}"}, {name, "{}"}}));
        ASSERT_FALSE(bundle.ok());
        EXPECT_NE(bundle.error().find("unsafe entry name"), std::string::npos) << bundle.error();
    }
    // Dots inside a name are fine.
    EXPECT_TRUE(ContentBundle::OpenFromMemory(MakeZip({{"a/..b/c..json", "{}"}})).ok());
}

TEST_F(ContentBundleTest, DamagedArchivesAreErrorsNotCrashes) {
    const auto good = MakeZip({{"english.json", std::string(2000, 'e')}, {"russian.json", "{}"}});
    std::vector<unsigned char> garbage(4096);
    // A fixed formula keeps the garbage the same on every run. It starts 0, 138, 25, and the
    // modulus keeps each value within a byte.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 % 251);
    // A zip is opened through the end record at its tail, so each cut below damages or loses it.
    // Dropping one byte leaves 21 of that record's 22. The last case keeps 30 bytes, the fixed
    // part of a local header.
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"empty", {}},
        {"not a zip", garbage},
        {"truncated to half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
        {"missing its last byte", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"only the local header", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        auto bundle = ContentBundle::OpenFromMemory(bytes, label);
        EXPECT_FALSE(bundle.ok());
        // The label given at opening must appear in the error, so a failure can be traced to its
        // source.
        EXPECT_NE(bundle.error().find(label), std::string::npos) << bundle.error();
    }
}

TEST_F(ContentBundleTest, DamagedEntryLoadsAsNull) {
    const std::string content = "{\"lang\": \"en\", \"terms\": 12345}";
    auto bytes = MakeZip({{"english.json", content}, {"russian.json", "{}"}}, /*store=*/true);
    // Flip a byte of the stored entry: the archive opens, the CRC check fails on read.
    auto at = std::search(bytes.begin(), bytes.end(), content.begin(), content.end());
    // Offset 5 is the g of lang, and flipping 0x20 makes it a G. The text would still be
    // well-formed JSON, so only the checksum can reveal the change.
    ASSERT_NE(at, bytes.end());
    *(at + 5) ^= 0x20;
    auto bundle = ContentBundle::OpenFromMemory(bytes, "damaged");
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    engine::LogCapture log;
    EXPECT_EQ((*bundle)->Load<TextAsset>("english"), nullptr);
    EXPECT_TRUE(log.Contains("damaged"));
    // Damage to one entry leaves the others loadable.
    EXPECT_TRUE((*bundle)->Load<TextAsset>("russian"));
}

TEST_F(ContentBundleTest, UnloadClosesAndOptionallyReleasesObjects) {
    auto keep = OpenOrDie({{"a.json", "1"}});
    auto release = OpenOrDie({{"a.json", "2"}});
    // Weak pointers watch the objects without keeping them alive. The only strong reference the
    // test itself keeps is held, so any other survival is due to the bundles.
    std::weak_ptr<TextAsset> kept = keep->Load<TextAsset>("a");
    std::weak_ptr<TextAsset> released = release->Load<TextAsset>("a");
    auto held = release->Load<TextAsset>("a");
    ASSERT_FALSE(kept.expired());
    EXPECT_EQ(ContentBundle::AllLoaded().size(), 2u);

    // Unload(false) closes the archive, so lookups, loads and the name list come back empty, but
    // objects loaded earlier stay alive.
    keep->Unload(false);
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_EQ(keep->Load<TextAsset>("a"), nullptr);
    EXPECT_FALSE(keep->Contains("a"));
    EXPECT_TRUE(keep->AssetNames().empty());
    EXPECT_FALSE(kept.expired());  // still owned by the bundle object

    ContentBundle::UnloadAll(true);
    EXPECT_FALSE(release->IsLoaded());
    EXPECT_TRUE(ContentBundle::AllLoaded().empty());
    ASSERT_FALSE(released.expired());  // a holder keeps its object valid
    EXPECT_EQ(held->text(), "2");
    // The bundle has let go by now, so dropping this last reference destroys the object.
    held.reset();
    EXPECT_TRUE(released.expired());
    // This call also releases the objects that Unload(false) left alive.
    keep->Unload(true);  // a second unload is harmless
    EXPECT_TRUE(kept.expired());
}

}  // namespace
