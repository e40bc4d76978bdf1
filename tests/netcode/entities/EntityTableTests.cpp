// Loading templates from the manifest through the closed class registry, and cloning them by spawn id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "netcode/entities/EntityTable.h"
#include "netcode/io/ExpectError.h"
#include "support/ToyEntities.h"

namespace vireo {
namespace {

using test::ExpectError;
using test::MarkerEntity;
using test::ToyEntity;

// Name and GUID lookups answer a miss with null, while an id outside the table throws. With no
// templates loaded even id 0 is out of range.
TEST(EntityTable, EmptyManifest) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes("[]");
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.FindByName("Toy"), nullptr);
    EXPECT_EQ(table.FindByGUID("g-toy"), nullptr);
    ExpectError([&] { table.FindBySpawnID(0); }, ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");
    ExpectError([&] { table.Instantiate(0u); }, ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");
}

// Spawn ids are positions in the table: the toy gets 0 and the marker 1, and a second load of the
// same manifest continues with 2 and 3.
TEST(EntityTable, LoadsTemplatesInOrderIgnoringTheAssemblyPart) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes(test::ToyManifest());
    ASSERT_EQ(table.Count(), 2u);
    auto* toy = table.FindByName<ToyEntity>("Toy");
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->SpawnID(), 0u);  // the manifest's own SpawnID is overwritten
    EXPECT_EQ(toy->GUID(), "g-toy");
    EXPECT_EQ(toy->Label, "designer");
    // Compares addresses, so both lookups must reach the same stored template and not equal
    // copies.
    EXPECT_EQ(table.FindByGUID<MarkerEntity>("g-marker"), &table.FindBySpawnID(1));
    EXPECT_EQ(table.FindByGUID("G-MARKER"), nullptr);  // ordinal, case-sensitive
    // An entry that exists under the name but is of another class throws instead of answering
    // null, so a wrong type cannot be mistaken for a missing name.
    ExpectError([&] { table.FindByName<MarkerEntity>("Toy"); }, ErrorKind::InvalidCast,
                "Specified cast is not valid.");

    table.LoadTypes(test::ToyManifest());  // appends: the copy's ids follow
    ASSERT_EQ(table.Count(), 4u);
    EXPECT_EQ(table.FindBySpawnID(2).Name(), "Toy");
    // The pointer was taken before the second load, so appending must also leave earlier templates
    // at their addresses.
    EXPECT_EQ(table.FindByName("Toy"), toy);  // the lower spawn id wins
}

TEST(EntityTable, ClosedRegistryRefusesUnknownClasses) {
    EntityTable table(test::ToyRegistry());
    // Each array element is a string that itself holds a JSON object, hence the escaped quotes.
    // The first names a class of the toy registry, the second one that is not in it.
    const char* manifest = R"([
        "{\"$type\":\"Skyrend.Tests.ToyEntity, A\",\"Name\":\"First\"}",
        "{\"$type\":\"Host.Shell.Process, Host\",\"Name\":\"Evil\"}"
    ])";
    try {
        table.LoadTypes(manifest);
        // Without this line a load that threw nothing would skip the catch block and pass
        // unnoticed.
        ADD_FAILURE() << "expected an unknown type";
    } catch (const zarvo::UnknownTypeError& e) {
        // The message repeats the whole type text, including the part after the comma that plays
        // no role in the lookup.
        EXPECT_EQ(std::string(e.what()), "Unknown type: Host.Shell.Process, Host");
    }
    EXPECT_EQ(table.Count(), 1u);  // templates before the failing element stay

    // A table made without a registry knows no classes, so the manifest that loads into a toy
    // table is refused here.
    EntityTable noClasses;
    EXPECT_THROW(noClasses.LoadTypes(test::ToyManifest()), zarvo::UnknownTypeError);
}

TEST(EntityTable, MalformedManifests) {
    EntityTable table(test::ToyRegistry());
    // The inputs break at different depths: no array, an element that is no string, a string that
    // is no JSON, JSON that is no object, a truncated outer text, and an object without a type
    // name. Only the fact of an exception is required, not its class.
    for (const char* text : {"{}", "[1]", "[\"not json\"]", "[\"[]\"]", "[", "[\"{}\"]"}) {
        EXPECT_ANY_THROW(table.LoadTypes(text)) << text;
    }
    ExpectError([&] { table.LoadTypes("[3]"); }, ErrorKind::Argument,
                "Entity manifest is not a JSON array of strings");
    // All failed loads went to this one table, so zero shows that none of them left a template
    // behind.
    EXPECT_EQ(table.Count(), 0u);
}

TEST(EntityTable, InstantiateClonesTheRegisteredTemplateOnly) {
    EntityTable table(test::ToyRegistry());
    table.LoadTypes(test::ToyManifest());
    // The reference names the table's own object, which matters below because Instantiate accepts
    // a template by identity and not by its spawn id.
    INetworkedEntity& toyTemplate = table.FindBySpawnID(0);

    Pooled<INetworkedEntity> clone = table.Instantiate(toyTemplate);
    EXPECT_EQ(clone->SpawnID(), 0u);
    EXPECT_EQ(clone->Name(), "Toy");
    // The static_cast is unchecked and relies on the template being a ToyEntity. The label shows
    // that the class's own fields are cloned along with the identity.
    EXPECT_EQ(static_cast<ToyEntity&>(*clone).Label, "designer");

    // A clone is not the registered template, though its spawn id is valid.
    ExpectError([&] { table.Instantiate(*clone); }, ErrorKind::InvalidOperation, "Invalid spawn template");
    // The requested class fits the clone, so what fails here is the check for being the registered
    // template.
    ExpectError([&] { table.Instantiate<ToyEntity>(*clone); }, ErrorKind::InvalidOperation,
                "Invalid spawn template");
    // The source is the registered template this time, so the class check is reached. It reports
    // InvalidOperation, unlike the typed lookups, which report InvalidCast.
    ExpectError([&] { table.Instantiate<MarkerEntity>(toyTemplate); }, ErrorKind::InvalidOperation,
                "Cannot instantiate source type as destination type");
    ExpectError([&] { table.Instantiate<MarkerEntity>(0u); }, ErrorKind::InvalidOperation,
                "Cannot instantiate source type as destination type");
    Pooled<MarkerEntity> marker = table.Instantiate<MarkerEntity>(1u);
    EXPECT_EQ(marker->SpawnID(), 1u);
    EXPECT_TRUE(EntityTable::IsAssignable<GameEntity>(*marker));
}

// Designer data that an entity holds as nested objects of several classes.
class ToyWeaponDef {
public:
    // The virtual destructor makes the class polymorphic, which the dynamic_cast and typeid checks
    // on nested objects depend on.
    virtual ~ToyWeaponDef() = default;
    std::int32_t Damage = 0;
    static void Describe(zarvo::TypeBuilder<ToyWeaponDef>& type) {
        type.Name("Skyrend.Tests.ToyWeaponDef");
        type.Field("Damage", &ToyWeaponDef::Damage);
    }
};

class BlasterDef : public ToyWeaponDef {
public:
    std::int32_t Rate = 0;
    static void Describe(zarvo::TypeBuilder<BlasterDef>& type) {
        // Naming the base lets a BlasterDef stand in a ToyWeaponDef member and makes the inherited
        // Damage field readable from the same JSON object.
        type.Name("Skyrend.Tests.BlasterDef").Base<ToyWeaponDef>();
        type.Field("Rate", &BlasterDef::Rate);
    }
};

class LauncherDef : public ToyWeaponDef {
public:
    float Splash = 0;
    // Declared as the base class, so the object read into it is again chosen by its own type name,
    // one level further down.
    std::shared_ptr<ToyWeaponDef> Fallback;
    static void Describe(zarvo::TypeBuilder<LauncherDef>& type) {
        type.Name("Skyrend.Tests.LauncherDef").Base<ToyWeaponDef>();
        type.Field("Splash", &LauncherDef::Splash);
        type.Field("Fallback", &LauncherDef::Fallback);
    }
};

class ArmedToy : public GameEntityOf<ArmedToy, test::ToyState> {
public:
    std::shared_ptr<ToyWeaponDef> Weapon;
    std::vector<std::shared_ptr<ToyWeaponDef>> Spares;
    // A pooled object is handed out again as a new entity, so weapons left here would show up in
    // its next life.
    void Reset() override {
        GameEntityOf::Reset();
        Weapon.reset();
        Spares.clear();
    }
    static void Describe(zarvo::TypeBuilder<ArmedToy>& type) {
        type.Name("Skyrend.Tests.ArmedToy").Base<GameEntity>();
        type.Field("Weapon", &ArmedToy::Weapon);
        type.Field("Spares", &ArmedToy::Spares);
    }

protected:
    // The base makes the clone and this adds the class's own members. Copying the shared_ptrs
    // shares the definitions: a change made through the clone's Weapon is also seen through the
    // template's.
    Pooled<ArmedToy> CloneEntity() const override {
        Pooled<ArmedToy> clone = GameEntityOf::CloneEntity();
        clone->Weapon = Weapon;
        clone->Spares = Spares;
        return clone;
    }
    // Hands out a pooled state without writing anything of the entity into it; both arguments are
    // ignored.
    Pooled<test::ToyState> GetEntityState(const IServerClient*, bool) override {
        return ObjectPool<test::ToyState>::Get();
    }
};

// The local static is built once, on the first call, and stays alive for the tables and
// conversions that use it later.
const EntityRegistry& ArmedRegistry() {
    static const EntityRegistry registry = [] {
        EntityRegistry r;
        // ToyWeaponDef is not listed here, yet a manifest may name it where it is the declared
        // class of the member.
        r.Register<ArmedToy>().RegisterNested<BlasterDef>().RegisterNested<LauncherDef>();
        return r;
    }();
    return registry;
}

// Dumps twice: the inner dump turns the entity into text, the outer one stores that text as an
// escaped string in a one-element array, the form LoadTypes expects.
std::string ManifestOf(const nlohmann::json& entity) {
    return nlohmann::json::array({entity.dump()}).dump();
}

TEST(EntityTable, NestedObjectsAreCreatedAsTheClassTheirTypeNames) {
    // In nlohmann::json a braced list becomes an object when all its items are pairs that start
    // with a string, and an array otherwise. Spares holds objects and a null, so it becomes an
    // array of four.
    const nlohmann::json armed = {
        {"$type", "Skyrend.Tests.ArmedToy, Game"},
        {"Name", "Armed"},
        {"Weapon",
         {{"$type", "Skyrend.Tests.LauncherDef, Game"},
          {"Damage", 40},
          {"Splash", 2.5},
          {"Fallback", {{"$type", "Skyrend.Tests.BlasterDef, Game"}, {"Damage", 5}, {"Rate", 3}}}}},
        {"Spares",
         {{{"$type", "Skyrend.Tests.BlasterDef, Assembly-That-Does-Not-Exist"}, {"Damage", 7}, {"Rate", 12}},
          nullptr,
          {{"$type", "Skyrend.Tests.ToyWeaponDef, Game"}, {"Damage", 1}},
          {{"Damage", 3}}}}};
    EntityTable table(ArmedRegistry());
    table.LoadTypes(ManifestOf(armed));
    const auto* toy = table.FindByName<ArmedToy>("Armed");
    ASSERT_NE(toy, nullptr);
    // The member's static type is the base, so a null result here would mean that a plain
    // ToyWeaponDef or another subclass had been created.
    const auto* launcher = dynamic_cast<const LauncherDef*>(toy->Weapon.get());
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->Damage, 40);  // a field of the declared base
    // 2.5 has an exact binary form, so plain equality is enough for the float.
    EXPECT_EQ(launcher->Splash, 2.5f);
    const auto* fallback = dynamic_cast<const BlasterDef*>(launcher->Fallback.get());
    ASSERT_NE(fallback, nullptr) << "objects nested two levels deep use the registry as well";
    EXPECT_EQ(fallback->Rate, 3);
    ASSERT_EQ(toy->Spares.size(), 4u);
    const auto* blaster = dynamic_cast<const BlasterDef*>(toy->Spares[0].get());
    ASSERT_NE(blaster, nullptr);
    EXPECT_EQ(blaster->Damage, 7);
    EXPECT_EQ(blaster->Rate, 12);
    // A JSON null keeps its place as an empty pointer, so the later elements do not move up.
    EXPECT_EQ(toy->Spares[1], nullptr);
    for (std::size_t i : {2u, 3u}) {  // the declared class, named or not
        ASSERT_NE(toy->Spares[i], nullptr);
        const ToyWeaponDef& spare = *toy->Spares[i];
        // typeid on a reference gives the object's actual class, and unlike dynamic_cast it would
        // not accept a subclass.
        EXPECT_EQ(typeid(spare), typeid(ToyWeaponDef));
    }
    EXPECT_EQ(toy->Spares[3]->Damage, 3);

    // Written back with the type names of every nested object, and read back as the same classes.
    const nlohmann::json written = ArmedRegistry().ToJson(*toy);
    // Names are written as registered, without the part after the comma. The output therefore
    // differs from the input manifest, and the round trip is compared with a second write instead.
    EXPECT_EQ(written["Weapon"]["$type"], "Skyrend.Tests.LauncherDef");
    EXPECT_EQ(written["Weapon"]["Fallback"]["$type"], "Skyrend.Tests.BlasterDef");
    EXPECT_EQ(written["Spares"][1], nullptr);
    const auto reread = ArmedRegistry().FromJson(written);
    const auto& copy = dynamic_cast<const ArmedToy&>(*reread);
    // The reference casts throw if the copy or its weapon has another class, so only the innermost
    // pointer needs a null check.
    EXPECT_NE(dynamic_cast<const BlasterDef*>(dynamic_cast<const LauncherDef&>(*copy.Weapon).Fallback.get()),
              nullptr);
    EXPECT_EQ(ArmedRegistry().ToJson(copy), written);
}

TEST(EntityTable, NestedObjectsCanOnlyNameRegisteredClassesOfTheirMembersBase) {
    struct Case {
        nlohmann::json weapon;
        const char* error;
    };
    // The cases are a class outside the registry, a registered class that does not derive from the
    // member's, and a type name that is no string. The last is refused as missing, although a
    // nested object with no type name at all is accepted.
    const Case cases[] = {
        {{{"$type", "Host.Shell.Process, Host"}}, "Unknown type: Host.Shell.Process, Host"},
        {{{"$type", "Skyrend.Tests.ArmedToy"}}, "Skyrend.Tests.ArmedToy is not a Skyrend.Tests.ToyWeaponDef"},
        {{{"$type", 7}}, "Missing \"$type\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EntityTable table(ArmedRegistry());
        const nlohmann::json armed = {
            {"$type", "Skyrend.Tests.ArmedToy"}, {"Name", "Armed"}, {"Weapon", c.weapon}};
        try {
            table.LoadTypes(ManifestOf(armed));
            ADD_FAILURE() << "expected a refusal";
        } catch (const zarvo::UnknownTypeError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // The outer entity is valid by itself, but a failing nested object keeps it out of the
        // table.
        EXPECT_EQ(table.Count(), 0u);
    }
    // Without a registry a nested object can only be of its declared class.
    ArmedToy plain;
    EXPECT_THROW(zarvo::ReadFields(plain, {{"Weapon", {{"$type", "Skyrend.Tests.BlasterDef"}}}}),
                 zarvo::UnknownTypeError);
    // With no type name, ReadFields creates an object of the member's declared class and fills it.
    zarvo::ReadFields(plain, {{"Weapon", {{"Damage", 2}}}});
    ASSERT_NE(plain.Weapon, nullptr);
    EXPECT_EQ(plain.Weapon->Damage, 2);
}

TEST(EntityTable, CatchesAClassThatForgotToOverrideItsCloning) {
    // Inherits ToyEntity's cloning unchanged, so cloning it yields a plain ToyEntity.
    class Forgetful : public ToyEntity {};
    zarvo::TypeOf<ToyEntity>();  // messages name classes by their registered names
    EntityTable table;
    // Adds the template directly, with no manifest or class registry involved. As the first entry
    // it gets spawn id 0, which the call below uses.
    table.RegisterEntityTemplate(AdoptUnpooled<INetworkedEntity>(std::make_unique<Forgetful>()));
    try {
        table.Instantiate(0u);
        ADD_FAILURE() << "expected a class mismatch";
    } catch (const NetcodeError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InvalidOperation);
        const std::string text = e.what();
        // A reverse search limited to position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(
            text.rfind(
                "Instantiate function returned different entity type than source template! Source type is ",
                0),
            0u);
        // The source class is matched only from Forgetful onwards, which leaves open what is
        // printed before it.
        EXPECT_NE(text.find("Forgetful, instantiated type is Skyrend.Tests.ToyEntity"), std::string::npos)
            << text;
    }
}

}  // namespace
}  // namespace vireo
