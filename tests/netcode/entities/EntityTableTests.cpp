// Loading templates from the manifest through the closed class registry, and cloning them by spawn id.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "netcode/entities/EntityTable.h"
#include "netcode/entities/ToyEntities.h"
#include "netcode/io/ExpectError.h"

namespace vireo {
namespace {

using test::ExpectError;
using test::MarkerEntity;
using test::ToyEntity;

TEST(EntityTable, EmptyManifest) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes("[]");
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.FindByName("Toy"), nullptr);
    EXPECT_EQ(table.FindByGUID("g-toy"), nullptr);
    ExpectError([&] { table.FindBySpawnID(0); }, ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");
    ExpectError([&] { table.Instantiate(0u); }, ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");
}

TEST(EntityTable, LoadsTemplatesInOrderIgnoringTheAssemblyPart) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes(test::ToyManifest());
    ASSERT_EQ(table.Count(), 2u);
    auto* toy = table.FindByName<ToyEntity>("Toy");
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->SpawnID(), 0u);  // the manifest's own SpawnID is overwritten
    EXPECT_EQ(toy->GUID(), "g-toy");
    EXPECT_EQ(toy->Label, "designer");
    EXPECT_EQ(table.FindByGUID<MarkerEntity>("g-marker"), &table.FindBySpawnID(1));
    EXPECT_EQ(table.FindByGUID("G-MARKER"), nullptr);  // ordinal, case-sensitive
    ExpectError([&] { table.FindByName<MarkerEntity>("Toy"); }, ErrorKind::InvalidCast,
                "Specified cast is not valid.");

    table.LoadTypes(test::ToyManifest());  // appends: the copy's ids follow
    ASSERT_EQ(table.Count(), 4u);
    EXPECT_EQ(table.FindBySpawnID(2).Name(), "Toy");
    EXPECT_EQ(table.FindByName("Toy"), toy);  // the lower spawn id wins
}

TEST(EntityTable, ClosedRegistryRefusesUnknownClasses) {
    EntityTable table(test::ToyRegistry());
    const char* manifest = R"([
        "{\"$type\":\"Skyrend.Tests.ToyEntity, A\",\"Name\":\"First\"}",
        "{\"$type\":\"Host.Shell.Process, Host\",\"Name\":\"Evil\"}"
    ])";
    try {
        table.LoadTypes(manifest);
        ADD_FAILURE() << "expected an unknown type";
    } catch (const zarvo::UnknownTypeError& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown type: Host.Shell.Process, Host");
    }
    EXPECT_EQ(table.Count(), 1u);  // templates before the failing element stay

    EntityTable noClasses;
    EXPECT_THROW(noClasses.LoadTypes(test::ToyManifest()), zarvo::UnknownTypeError);
}

TEST(EntityTable, MalformedManifests) {
    EntityTable table(test::ToyRegistry());
    for (const char* text : {"{}", "[1]", "[\"not json\"]", "[\"[]\"]", "[", "[\"{}\"]"}) {
        EXPECT_ANY_THROW(table.LoadTypes(text)) << text;
    }
    ExpectError([&] { table.LoadTypes("[3]"); }, ErrorKind::Argument,
                "Entity manifest is not a JSON array of strings");
    EXPECT_EQ(table.Count(), 0u);
}

TEST(EntityTable, InstantiateClonesTheRegisteredTemplateOnly) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes(test::ToyManifest());
    INetworkedEntity& toyTemplate = table.FindBySpawnID(0);

    Pooled<INetworkedEntity> clone = table.Instantiate(toyTemplate);
    EXPECT_EQ(clone->SpawnID(), 0u);
    EXPECT_EQ(clone->Name(), "Toy");
    EXPECT_EQ(static_cast<ToyEntity&>(*clone).Label, "designer");

    // A clone is not the registered template, though its spawn id is valid.
    ExpectError([&] { table.Instantiate(*clone); }, ErrorKind::InvalidOperation, "Invalid spawn template");
    ExpectError([&] { table.Instantiate<ToyEntity>(*clone); }, ErrorKind::InvalidOperation,
                "Invalid spawn template");
    ExpectError([&] { table.Instantiate<MarkerEntity>(toyTemplate); }, ErrorKind::InvalidOperation,
                "Cannot instantiate source type as destination type");
    ExpectError([&] { table.Instantiate<MarkerEntity>(0u); }, ErrorKind::InvalidOperation,
                "Cannot instantiate source type as destination type");
    Pooled<MarkerEntity> marker = table.Instantiate<MarkerEntity>(1u);
    EXPECT_EQ(marker->SpawnID(), 1u);
    EXPECT_TRUE(EntityTable::IsAssignable<GameEntity>(*marker));
}

TEST(EntityTable, CatchesAClassThatForgotToOverrideItsCloning) {
    class Forgetful : public ToyEntity {};
    zarvo::TypeOf<ToyEntity>();  // messages name classes by their registered names
    EntityTable table;
    table.RegisterEntityTemplate(AdoptUnpooled<INetworkedEntity>(std::make_unique<Forgetful>()));
    try {
        table.Instantiate(0u);
        ADD_FAILURE() << "expected a class mismatch";
    } catch (const NetcodeError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InvalidOperation);
        const std::string text = e.what();
        EXPECT_EQ(
            text.rfind(
                "Instantiate function returned different entity type than source template! Source type is ",
                0),
            0u);
        EXPECT_NE(text.find("Forgetful, instantiated type is Skyrend.Tests.ToyEntity"), std::string::npos)
            << text;
    }
}

}  // namespace
}  // namespace vireo
