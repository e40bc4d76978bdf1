// The bundle file, the content hash, the manifest, "Contents.json", the client manifest and the families.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/AssetBundleType.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentHash.h"

namespace skyrend::app {
namespace {

// Each asset covers a different case: ordinary text, no bytes at all, a long run that compresses
// well, and bytes that are not text. "Temple" has to stay first with this name and type, because
// the tests on malformed files compute offsets from it. The last string is given its length, since
// it starts with a zero byte.
std::vector<BundleAsset> SampleAssets() {
    return {{"Temple", "Scene", "{\"objects\":[1,2,3]}"},
            {"Empty", "Json", ""},
            {"Zeros", "Texture", std::string(200000, '\0')},
            {"Binary", "AudioClip", std::string("\x00\xff\x10\x80", 4)}};
}

std::string Sample(BundleCompression compression) {
    AssetBundleWriter writer(compression);
    // Takes each asset by value so that it can be moved into the writer.
    for (BundleAsset asset : SampleAssets()) writer.Add(std::move(asset));
    return writer.Finish();
}

class BundleArchiveRoundTrip : public ::testing::TestWithParam<BundleCompression> {};

// Runs once for each compression. The compression is read back from the file itself, so the reader
// is not told which one was used.
TEST_P(BundleArchiveRoundTrip, EveryAssetReadsBackWithItsTypeAndBytes) {
    const std::optional<AssetBundleReader> reader = AssetBundleReader::Open(Sample(GetParam()));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Compression(), GetParam());
    ASSERT_EQ(reader->Entries().size(), SampleAssets().size());
    for (const BundleAsset& expected : SampleAssets()) {
        const std::optional<BundleAsset> asset = reader->Load(expected.Name);
        // Checked with ASSERT because the following lines dereference the asset. The "Empty" asset
        // has to pass here too: a stored asset of zero bytes is different from a missing one.
        ASSERT_TRUE(asset) << expected.Name;
        EXPECT_EQ(asset->Type, expected.Type);
        EXPECT_EQ(asset->Bytes, expected.Bytes) << expected.Name;
    }
    EXPECT_FALSE(reader->Load("Missing"));
}

INSTANTIATE_TEST_SUITE_P(Compressions, BundleArchiveRoundTrip,
                         ::testing::Values(BundleCompression::None, BundleCompression::Zlib,
                                           BundleCompression::Zstd));

TEST(BundleArchive, CompressedBlobsAreSmallerThanTheirAssets) {
    // The bounds rest on the 200000 zero bytes of "Zeros". Compressed, they shrink far below
    // 10000, and uncompressed they alone reach 200000, so the headers and other assets push the
    // file above it.
    EXPECT_LT(Sample(BundleCompression::Zstd).size(), 10000u);
    EXPECT_LT(Sample(BundleCompression::Zlib).size(), 10000u);
    EXPECT_GT(Sample(BundleCompression::None).size(), 200000u);
}

TEST(BundleArchive, WriterRefusesRepeatedAndEmptyNames) {
    AssetBundleWriter writer;
    writer.Add({"A", "Json", "1"});
    // Names must be unique because assets are loaded by name. The type of the second asset is the
    // same here, but it is the name that causes the refusal.
    EXPECT_THROW(writer.Add({"A", "Json", "2"}), std::invalid_argument);
    EXPECT_THROW(writer.Add({"", "Json", "2"}), std::invalid_argument);
    // A new name is not enough: an asset without a type is refused as well.
    EXPECT_THROW(writer.Add({"B", "", "2"}), std::invalid_argument);
}

// Offsets of the header fields and of the first index entry of Sample().
constexpr std::size_t CountAt = 8;
// This field is eight bytes wide, so the first entry begins directly after it, at 12 + 8 = 20.
constexpr std::size_t IndexSizeAt = 12;
constexpr std::size_t FirstEntryAt = 20;

// Writes the lowest byte first, the byte order of the format, whatever the machine uses. The value
// 0x0102 becomes 02 01 followed by six zero bytes. The caller must make sure that eight bytes
// exist from the given position, as nothing is checked or grown here.
void PutU64(std::string& bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

TEST(BundleArchive, MalformedIndexesAreRefused) {
    const std::string good = Sample(BundleCompression::Zstd);
    // The first entry: u16 6 "Temple", u16 5 "Scene", then offset, stored size, size.
    const std::size_t offsetAt = FirstEntryAt + 2 + 6 + 2 + 5;
    // The offset field starts at 20 + 2 + 6 + 2 + 5 = 35, which puts the stored size at 43 and the
    // full size at 51. Each case changes a copy of the good file through its own function.
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    // The counts of 5 and 3 lie on either side of the four real entries, so the index must hold
    // exactly as many as the header says. For the long name, 0x7f goes into the high byte of a
    // length of 6, which makes it 0x7f06 = 32518.
    const std::vector<Case> cases = {
        {"bad magic", [](std::string& b) { b[0] = 'X'; }},
        {"unknown version", [](std::string& b) { b[4] = 9; }},
        {"unknown compression", [](std::string& b) { b[5] = 7; }},
        {"reserved bits set", [](std::string& b) { b[6] = 1; }},
        {"more entries than the index holds", [](std::string& b) { b[CountAt] = 5; }},
        {"fewer entries than the index holds", [](std::string& b) { b[CountAt] = 3; }},
        {"index larger than the file", [](std::string& b) { PutU64(b, IndexSizeAt, b.size()); }},
        {"offset past the blobs", [=](std::string& b) { PutU64(b, offsetAt, b.size()); }},
        {"offset plus size wraps around",
         [=](std::string& b) {
             // Offset 8 plus a stored size of 2^64 - 5 wraps around to 3. A bounds check that
             // simply added the two would accept this entry, so the reader must compare without
             // overflowing.
             PutU64(b, offsetAt, 8);
             PutU64(b, offsetAt + 8, ~std::uint64_t{0} - 4);
         }},
        {"asset larger than the cap",
         [=](std::string& b) { PutU64(b, offsetAt + 16, std::uint64_t{1} << 40); }},
        {"name longer than the index", [](std::string& b) { b[FirstEntryAt + 1] = 0x7f; }},
        {"zero-length name",
         [](std::string& b) {
             // Clears both bytes of the length. The six letters of the name stay in place, so the
             // fields after it no longer line up either.
             b[FirstEntryAt] = 0;
             b[FirstEntryAt + 1] = 0;
         }},
        {"cut inside the header", [](std::string& b) { b.resize(10); }},
        {"cut inside the index", [](std::string& b) { b.resize(FirstEntryAt + 12); }},
    };
    // Shows that the unspoiled file opens, so each refusal below comes from the one change made to
    // it.
    ASSERT_TRUE(AssetBundleReader::Open(good));
    for (const Case& c : cases) {
        // Starts from the good bytes each time, or the damage of one case would carry over into
        // the next.
        std::string bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(AssetBundleReader::Open(bytes)) << c.what;
    }
}

TEST(BundleArchive, ABlobThatDoesNotInflateToItsRecordedSizeIsNotRead) {
    // Only the compressed forms are tried, since the check concerns the size a blob inflates to.
    for (BundleCompression compression : {BundleCompression::Zlib, BundleCompression::Zstd}) {
        std::string bytes = Sample(compression);
        // Claim one byte more for the first asset than its blob holds.
        const std::size_t sizeAt = FirstEntryAt + 2 + 6 + 2 + 5 + 16;
        // The "Temple" text has 19 bytes, so this records 20. The stored size stays as it was and
        // the index is still consistent.
        PutU64(bytes, sizeAt, SampleAssets()[0].Bytes.size() + 1);
        const std::optional<AssetBundleReader> reader = AssetBundleReader::Open(bytes);
        // Opening succeeds because it does not compare the recorded size with the inflated data.
        // The difference shows only when Load inflates the blob.
        ASSERT_TRUE(reader);
        EXPECT_FALSE(reader->Load("Temple"));
        EXPECT_TRUE(reader->Load("Zeros")) << "the other blobs stay readable";
    }
}

TEST(ContentHash, IsTheSixteenByteGenericHashInHexadecimal) {
    // Independent reference values: BLAKE2b with a 16-byte digest.
    EXPECT_EQ(ContentHash::Of(std::string_view("")).ToString(), "cae66941d9efbd404e4d88758ea67670");
    // Fixed values keep the hash from changing unnoticed. Bundle versions are compared by this
    // text and cached under it as file names, so a different function or digest length would make
    // existing caches and manifests stop matching.
    EXPECT_EQ(ContentHash::Of(std::string_view("abc")).ToString(), "cf4ab791c62b8d2b2109c90275287816");
}

TEST(ContentHash, ParsesExactlyThirtyTwoHexDigits) {
    const ContentHash abc = ContentHash::Of(std::string_view("abc"));
    // Upper-case digits are accepted and give the same hash as the lower-case text that ToString
    // writes.
    EXPECT_EQ(ContentHash::Parse("CF4AB791C62B8D2B2109C90275287816"), abc);
    // The bad texts include one of 31 digits, one of 33, one ending in "g", and one of the right
    // length that starts with a space, so whitespace is not skipped.
    for (const char* bad : {"", "cf4ab791c62b8d2b2109c9027528781", "cf4ab791c62b8d2b2109c902752878160",
                            "cf4ab791c62b8d2b2109c9027528781g", " f4ab791c62b8d2b2109c90275287816"}) {
        EXPECT_FALSE(ContentHash::Parse(bad)) << bad;
    }
    EXPECT_FALSE(ContentHash::Parse(std::string(32, '0'))->IsValid());
    EXPECT_TRUE(abc.IsValid());
}

// Gives each bundle its own hash from a short seed, so a hash returned for the wrong bundle would
// be noticed.
ContentHash H(std::string_view seed) {
    return ContentHash::Of(seed);
}

// The dependencies given are direct ones: temple needs common, and common needs weapons_shared and
// temple. What is read back is the full set, so temple also gets weapons_shared through common.
// Going through ToBundleBytes and FromBundleBytes shows that the bundle form keeps these lists.
TEST(AssetBundleManifest, StoresTransitiveDependenciesAndSurvivesItsBundle) {
    const AssetBundleManifest built = AssetBundleManifest::Build(
        {{"arenas_temple", H("t")}, {"arenas_common", H("c")}, {"weapons_shared", H("w")}, {"data", H("d")}},
        {{"arenas_temple", {"arenas_common"}}, {"arenas_common", {"weapons_shared", "arenas_temple"}}});
    const std::optional<AssetBundleManifest> read =
        AssetBundleManifest::FromBundleBytes(built.ToBundleBytes());
    ASSERT_TRUE(read);
    // The names come back in alphabetical order, although temple was given first.
    EXPECT_EQ(read->GetAllAssetBundles(),
              (std::vector<std::string>{"arenas_common", "arenas_temple", "data", "weapons_shared"}));
    EXPECT_EQ(*read->GetAllDependencies("arenas_temple"),
              (std::vector<std::string>{"arenas_common", "weapons_shared"}));
    // A cycle back to the bundle itself is not a dependency of it.
    EXPECT_EQ(*read->GetAllDependencies("arenas_common"),
              (std::vector<std::string>{"weapons_shared", "arenas_temple"}));
    // A known bundle without dependencies gives an empty list, while an unknown one gives a null
    // pointer, as checked below. Callers have to test the pointer before using the list.
    EXPECT_TRUE(read->GetAllDependencies("data")->empty());
    EXPECT_EQ(read->GetAssetBundleHash("arenas_temple"), H("t"));
    EXPECT_FALSE(read->GetAssetBundleHash("missing"));
    EXPECT_EQ(read->GetAllDependencies("missing"), nullptr);
}

TEST(AssetBundleManifest, RefusesDocumentsThatCouldMisleadTheService) {
    const std::string hash = H("x").ToString();
    // Wraps the entries in the outer object, so each case spells out only the part that is wrong.
    const auto doc = [&](const std::string& bundles) { return "{\"bundles\":{" + bundles + "}}"; };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{"},
        {"no bundles", "{}"},
        {"name climbing out", doc("\"../data\":{\"hash\":\"" + hash + "\"}")},
        {"name with a slash", doc("\"a/b\":{\"hash\":\"" + hash + "\"}")},
        {"short hash", doc("\"data\":{\"hash\":\"abc\"}")},
        {"hash not a string", doc("\"data\":{\"hash\":5}")},
        {"unknown dependency", doc("\"data\":{\"hash\":\"" + hash + "\",\"dependencies\":[\"vfx\"]}")},
        {"self dependency", doc("\"data\":{\"hash\":\"" + hash + "\",\"dependencies\":[\"data\"]}")},
        {"repeated dependency", doc("\"data\":{\"hash\":\"" + hash +
                                    "\",\"dependencies\":[\"vfx\",\"vfx\"]},"
                                    "\"vfx\":{\"hash\":\"" +
                                    hash + "\"}")},
    };
    // One bad entry makes the whole document fail; it is not dropped to keep the rest.
    for (const auto& [what, json] : cases) EXPECT_FALSE(AssetBundleManifest::Parse(json)) << what;
    // The same helper and hash with a correct entry must parse, which shows that the refusals
    // above are not caused by the wrapping.
    EXPECT_TRUE(AssetBundleManifest::Parse(doc("\"data\":{\"hash\":\"" + hash + "\"}")));
    EXPECT_FALSE(AssetBundleManifest::FromBundleBytes("garbage"));
    // This archive is well formed and holds valid JSON, but under the name "Other". Being a
    // readable bundle is therefore not enough to be taken as a manifest.
    AssetBundleWriter wrongAsset;
    wrongAsset.Add({"Other", "Json", doc("")});
    EXPECT_FALSE(AssetBundleManifest::FromBundleBytes(wrongAsset.Finish()));
}

TEST(AssetBundleContentSize, SizesAreSixtyFourBitAndMissingBundlesCountZero) {
    const auto sizes = AssetBundleContentSize::Parse(R"({"data":{"data":1024,"arenas_temple":3000000000}})");
    ASSERT_TRUE(sizes);
    // This size is above 2147483647, so it would not survive in a signed 32-bit number.
    EXPECT_EQ(sizes->SizeOf("arenas_temple"), 3000000000);
    EXPECT_EQ(sizes->SizeOf("data"), 1024);
    // A bundle that is not listed has size 0 and is not an error, so a missing entry adds nothing
    // to a total.
    EXPECT_EQ(sizes->SizeOf("vfx"), 0);
    // A single bad size or name refuses the whole document. The largest value listed fits in an
    // unsigned 64-bit number but not in a signed one, and is refused rather than turned negative.
    for (const char* bad :
         {R"({"data":{"data":-1}})", R"({"data":{"../x":1}})", R"({"data":{"data":"1"}})", R"({"data":[1]})",
          R"({"other":{}})", R"({"data":{"data":18446744073709551615}})", "not json"}) {
        EXPECT_FALSE(AssetBundleContentSize::Parse(bad)) << bad;
    }
}

TEST(ClientManifest, FindsTheFirstLocalBundleOfAName) {
    const auto manifest = ClientManifest::FromJson(nlohmann::json::parse(R"({
        "_includeBundles": [0, 2],
        "_localAssetBundles": [{"AssetBundle": "data", "LocalHash": "first"},
                               {"AssetBundle": "data", "LocalHash": "second"},
                               {"AssetBundle": "vfx"}]})"));
    ASSERT_TRUE(manifest);
    // The families are stored as numbers: 0 is data and 2 is audio.
    EXPECT_EQ(manifest->IncludeBundles(),
              (std::vector<AssetBundleType>{AssetBundleType::data, AssetBundleType::audio}));
    ASSERT_NE(manifest->GetLocalBundle("data"), nullptr);
    // The name "data" is listed twice and the earlier entry wins, so the order in the file
    // matters.
    EXPECT_EQ(manifest->GetLocalBundle("data")->LocalHash, "first");
    // An entry without a "LocalHash" is still found, and its hash reads as empty text.
    EXPECT_EQ(manifest->GetLocalBundle("vfx")->LocalHash, "");
    EXPECT_EQ(manifest->GetLocalBundle("audio"), nullptr);
    // A default-built manifest has no local bundles, so the lookup returns null just as for an
    // unknown name.
    EXPECT_EQ(ClientManifest().GetLocalBundle("data"), nullptr);
}

TEST(AssetBundleType, FamiliesAndBundleNames) {
    const std::vector<std::pair<AssetBundleType, std::string_view>> names = {
        {AssetBundleType::data, "data"},
        {AssetBundleType::vfx, "vfx"},
        {AssetBundleType::audio, "audio"},
        {AssetBundleType::store, "store"},
        {AssetBundleType::jettrails, "jettrails"},
        {AssetBundleType::arenas, "arenas"},
        {AssetBundleType::arenas_common, "arenas_common"},
        {AssetBundleType::weapons_shared, "weapons_shared"},
        {AssetBundleType::avatars_shared, "avatars_shared"},
        {static_cast<AssetBundleType>(9), "Invalid"},
        {static_cast<AssetBundleType>(-1), "Invalid"},
    };
    // The two cast numbers match none of the families, and they give the text "Invalid" instead of
    // failing.
    for (const auto& [type, name] : names) EXPECT_EQ(NonAllocToString(type), name);
    // For arenas the bundle name is the family, an underscore and the arena name in lower case, so
    // "PlayGround" becomes "arenas_playground". The vfx family ignores the second argument and
    // uses its own name alone.
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleName(AssetBundleType::arenas, "Temple"), "arenas_temple");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleName(AssetBundleType::arenas, "PlayGround"),
              "arenas_playground");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleName(AssetBundleType::vfx, "Temple"), "vfx");
}

}  // namespace
}  // namespace skyrend::app
