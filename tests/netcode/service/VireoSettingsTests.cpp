// The netcode settings and entity assets: key texts and their decoding, the settings resource, what the
// service takes from the settings at construction, and the entity asset's save and load steps.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/di/Container.h"
#include "netcode/service/ServiceRig.h"
#include "netcode/service/VireoServiceInstaller.h"

namespace vireo::test {
namespace {

// Follows settings and entity assets from stored text to live objects. Key text is decoded when a
// key is asked for by the service, a VireoService copies simulator, logging and manifest settings
// into its GameClient while it is constructed, and the installer's bindings tie one service to one
// client. An EntityAsset goes both ways: ChangeType makes the template, the serialize steps write
// it to SerializedInfo, and loading rebuilds it with the classes from ToyRegistry. Bad input ends
// as an absent value, a null template or a logged error, except where an exception is expected.
TEST(VireoSettingsTest, KeyTextsDecodeToKeysOrToNothing) {
    const std::string key32 = Base64(GameServerKey());
    struct Case {
        std::string Text;
        bool LoopbackPresent;
        std::size_t LoopbackSize;
        bool GameServerKey;
    };
    // The same text goes into both setters. The loopback key may decode to any length, while the
    // game server key exists only at 32 bytes, so the 16-byte row is present for one and absent
    // for the other. Text after a complete encoding spoils the whole key, not just its tail.
    const std::vector<Case> cases = {
        {"", true, 0, false},  // the empty text is an empty key, not an absent one
        {key32, true, 32, true},
        {Base64(std::vector<std::uint8_t>(16, 1)), true, 16, false},
        {"%%%not base64%%%", false, 0, false},
        {key32 + "trailing", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        VireoSettings s;
        s.SetLoopbackPrivateKeyText(c.Text);
        s.SetGameServerPrivateKeyText(c.Text);
        ASSERT_EQ(s.LoopbackPrivateKey().has_value(), c.LoopbackPresent);
        if (c.LoopbackPresent) {
            EXPECT_EQ(s.LoopbackPrivateKey()->size(), c.LoopbackSize);
        }
        EXPECT_EQ(s.GameServerPrivateKey().has_value(), c.GameServerKey);
    }
}

TEST(VireoSettingsTest, TheShippedResourceLoadsWithItsManifest) {
    auto log = std::make_shared<RecordingLog>();
    std::shared_ptr<VireoSettings> s = VireoSettings::Load(ToyRegistry(), log);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ProtocolID(), 0x5359524E44ull);
    ASSERT_TRUE(s->EntityManifestFile());
    // Compared as parsed JSON, so the layout of the file does not matter, only that it is an empty
    // array.
    EXPECT_EQ(nlohmann::json::parse(*s->EntityManifestFile()), nlohmann::json::array());
    ASSERT_NE(s->EntityManifestAsset(), nullptr);
    // Entries name view-object templates only: the template entities come from the code-made table.
    ASSERT_FALSE(s->EntityManifestAsset()->Entities.empty());
    for (const auto& entry : s->EntityManifestAsset()->Entities) EXPECT_EQ(entry->EntityInstance(), nullptr);
    // The shipped file carries no key: every matchmade connect fails until the deployment sets one.
    EXPECT_FALSE(s->GameServerPrivateKey());
    EXPECT_FALSE(s->ClientNetworkSim().Enabled());
    // A resource that cannot be found gives null instead of an exception, so callers have to check
    // the result.
    EXPECT_EQ(VireoSettings::Load(ToyRegistry(), log, "Netcode/DoesNotExist"), nullptr);
}

TEST(VireoSettingsTest, TheServiceAppliesSimulatorSettingsAndTheManifestToItsClient) {
    UseTemporaryPreferences();
    ServiceRig plain;
    // The control case: with a manifest in the settings, the client's table is filled by the
    // service's constructor alone.
    EXPECT_EQ(plain.client->EntityTable().Count(), 2u);

    auto log = std::make_shared<RecordingLog>();
    auto client = std::make_shared<GameClient>(false, log, GameClientOptions{&ToyRegistry(), {}, {}});
    auto settings = std::make_shared<VireoSettings>();
    // After the switch come latency, jitter, loss and duplication. Four different numbers are used
    // so that two swapped arguments would show up below.
    settings->SetClientNetworkSim(NetworkSimSettings(true, 120, 15, 5, 2));
    settings->SetLogSnapshots(true);
    // Everything but the client, log and settings is null. Construction must still finish, and
    // without manifests it logs one error for each of the two.
    VireoService service(client, log, settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    EXPECT_TRUE(client->Simulator().Enabled());
    EXPECT_EQ(client->Simulator().BaseLatency(), 120);
    EXPECT_EQ(client->Simulator().PingJitter(), 15);
    EXPECT_EQ(client->Simulator().PacketLoss(), 5);
    EXPECT_EQ(client->Simulator().PacketDuplication(), 2);
    EXPECT_TRUE(client->LogSnapshots());
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No entity manifest file assigned to Vireo settings!"), 1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No entity manifest asset assigned to Vireo settings!"), 1);
}

TEST(EntityAssetTest, SavingWritesTheTemplateWithoutDefaultsAndLoadingRebuildsIt) {
    auto log = std::make_shared<RecordingLog>();
    EntityAsset asset(ToyRegistry(), log, "Toy");
    asset.EntityGUID = "g-1";
    asset.ChangeType("Skyrend.Tests.ToyEntity");
    ASSERT_TRUE(asset.IsDirty());
    // The address is kept to show below that choosing the same class again does not build a new
    // template, which would lose the edits made to it.
    INetworkedEntity* made = asset.EntityInstance();
    asset.OnBeforeSerialize();
    EXPECT_FALSE(asset.IsDirty());
    // The same class again keeps the template and the clean state.
    asset.ChangeType("Skyrend.Tests.ToyEntity, Game");
    EXPECT_EQ(asset.EntityInstance(), made);
    EXPECT_FALSE(asset.IsDirty());
    // An unknown class is refused and the present template stays in place, as the edit below still
    // finds a ToyEntity.
    EXPECT_THROW(asset.ChangeType("Not.A.Class"), std::invalid_argument);

    // The edit goes straight into the template, so the stored text knows nothing of it until
    // UpdateSerialize writes it again.
    dynamic_cast<ToyEntity&>(*asset.EntityInstance()).Label = "designer";
    asset.UpdateSerialize();
    const nlohmann::json saved = nlohmann::json::parse(asset.SerializedInfo);
    EXPECT_EQ(saved["$type"], "Skyrend.Tests.ToyEntity");
    EXPECT_EQ(saved["Label"], "designer");
    // Name and GUID come from the asset, which was given "Toy" and "g-1"; the test never sets them
    // on the toy itself.
    EXPECT_EQ(saved["Name"], "Toy");
    EXPECT_EQ(saved["GUID"], "g-1");
    EXPECT_FALSE(saved.contains("Priority"));  // still the default
    EXPECT_EQ(asset.TypeName, "Skyrend.Tests.ToyEntity");

    std::shared_ptr<EntityAsset> loaded = EntityAsset::FromJson(asset.ToJson(), ToyRegistry(), log);
    auto* toy = dynamic_cast<ToyEntity*>(loaded->EntityInstance());
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->Label, "designer");
    EXPECT_EQ(toy->GUID(), "g-1");

    // Three ways to be broken: bad syntax, a class the registry lacks, and valid JSON that is no
    // object. None may throw, and each leaves the asset without a template.
    for (const char* broken : {"{not json", R"({"$type":"Unknown.Class"})", "[1,2]"}) {
        EntityAsset bad(ToyRegistry(), log, "Bad");
        bad.SerializedInfo = broken;
        bad.OnAfterDeserialize();
        EXPECT_EQ(bad.EntityInstance(), nullptr) << broken;
    }
}

TEST(EntityAssetTest, AnAssetWithoutTemplateSavesEmptyAndWarns) {
    auto log = std::make_shared<RecordingLog>();
    EntityAsset asset(ToyRegistry(), log, "Hollow");
    // A stale type name must not survive a save without a template, or the stored asset would name
    // a class it has no data for.
    asset.TypeName = "Stale.Name";
    asset.UpdateSerialize();
    EXPECT_EQ(asset.TypeName, "");
    EXPECT_EQ(asset.SerializedInfo, "null");
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning, "Failed to serialize entity: Hollow"), 1);
    // One entry that is not an object rejects the whole manifest, even though the entry before it
    // is an object.
    EXPECT_THROW(EntityManifest::FromJson(nlohmann::json::parse(R"([{"Name":"a"}, 3])"), ToyRegistry(), log),
                 std::invalid_argument);
}

TEST(VireoServiceInstallerTest, TheServiceResolvesWithItsClientAndSignalsFromTheContainer) {
    UseTemporaryPreferences();
    auto settings = std::make_shared<VireoSettings>();
    settings->SetEntityManifestFile(ToyManifest());
    settings->SetEntityManifestAsset(ToyManifestAsset());
    {
        engine::Engine engine;
        zarvo::Container container;
        auto& installer = engine::GameObject::Create("Netcode").AddComponent<VireoServiceInstaller>();
        installer.VireoSettingsAsset = settings;
        installer.EntityClasses = &ToyRegistry();
        int templateCalls = 0;
        // Runs once, while the table is still empty. Templates made in code are thus in place
        // before the manifest is loaded, which brings the count to 2 further down.
        installer.EntityTemplates = [&](EntityTable& table) {
            ++templateCalls;
            EXPECT_EQ(table.Count(), 0u);  // before the manifest
        };
        installer.InstallBindings(container);
        EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<GameClient>()));  // made on first use

        std::shared_ptr<IVireoService> service = container.Get<IVireoService>();
        ASSERT_NE(service, nullptr);
        // The second request returns the same object, so everyone who resolves the interface
        // shares one service and its client.
        EXPECT_EQ(container.Get<IVireoService>(), service);
        std::shared_ptr<GameClient> client = container.Get<GameClient>();
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->EntityTable().Count(), 2u);  // the service loaded the manifest into this client
        EXPECT_EQ(templateCalls, 1);
        EXPECT_TRUE(service->ProcessSnapshots());
        ASSERT_NE(container.Get<ConnectionFailedSignal>(), nullptr);
        ASSERT_NE(container.Get<PawnStuckChangedSignal>(), nullptr);
        // Disposed while the engine declared above is still alive, before the end of the block
        // takes both down.
        container.Dispose();
    }
}

}  // namespace
}  // namespace vireo::test
