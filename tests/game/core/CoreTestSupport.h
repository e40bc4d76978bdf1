/*
 * Lets a test run a whole server core in memory and look at what it did. ServerMatch fills the
 * static data and the entity table, then builds the core on a FakeRoom; a test calls Init, adds
 * players and moves time on with Run or RunUntil. Messages the core writes pass through the room's
 * BeginMessage and EndMessage and land as flushed bytes in Sent, while Deliver sends bodies the
 * other way to the listeners. The doubles keep what they were told in public fields. Mode settings
 * meant for a new match belong on the template before Init.
 */
#pragma once
// Headless stand-ins around a simulation core for the game tests: static data, a room that replicates
// nothing but hands out network ids and records messages, a client, an arena, a pawn, a bot and a
// configurable mode, and a fixture that builds a server core over an entity table holding their templates.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "game/core/IAirstrike.h"
#include "game/core/IArena.h"
#include "game/core/IMatchClient.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/IPawn.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PlayableEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeBase.h"
#include "netcode/entities/EntityTable.h"
#include "support/RecordingLog.h"

namespace skyrend::game::test {

// Client handles are opaque to the game (it only compares and passes them on), so the tests make distinct
// handles from the addresses of a few slots; the fake room knows their ids.
class TestClients {
public:
    // The pointer is only an identity and must never be dereferenced, since no IServerClient lives
    // there. Equal indexes give equal handles while this object lives, and an index of 8 or more
    // makes at() throw.
    const vireo::IServerClient* Handle(std::size_t index) const {
        return reinterpret_cast<const vireo::IServerClient*>(&_slots.at(index));
    }

private:
    std::array<std::uint64_t, 8> _slots{};  // 8-byte slots: a handle bound to a reference must be aligned
};

using RecordingLog = skyrend::test::RecordingLog;

// The flushed bytes of whatever `write` puts into a fresh writer.
template <class F>
std::vector<std::uint8_t> WrittenBytes(F&& write) {
    vireo::Pooled<vireo::DataWriter> writer = vireo::DataWriter::Get();
    write(static_cast<vireo::IDataWriter&>(*writer));
    // Pushes out a last word that is only partly filled; without it the tail of the body would be
    // missing from the buffer.
    writer->Flush();
    const auto bytes = writer->Buffer().Bytes();
    // The bytes are copied out because the pooled writer is given up when the function returns.
    return {bytes.begin(), bytes.end()};
}

// The real static data service over a document the tests fill; every Add configures it again.
class TestStaticData final : public data::DataService {
public:
    // The base is built first, then Document by its initializer at the end of the class, so the
    // document exists when Apply runs.
    TestStaticData() : data::DataService(std::make_shared<RecordingLog>()) { Apply(); }

    // A test that edits Document by hand calls this itself to pass the change to the service.
    void Apply() { Configure(Document); }

    template <class T>
    std::shared_ptr<T> Add(data::RowList<T> data::StaticData::*list, std::shared_ptr<T> row) {
        // The list is chosen by a pointer to member, so one method serves all tables, and it is
        // created with its first row. The get() is needed because shared_ptr has no ->* operator.
        if (!(Document.get()->*list)) (Document.get()->*list).emplace();
        (Document.get()->*list)->push_back(row);
        // The row is added before this call, so lookups made after Add, such as the one in
        // AddWeapon, can find it.
        Apply();
        return row;
    }
    // Appends without looking for an existing id; AddWeapon makes that check before it calls this.
    std::shared_ptr<data::WeaponType> AddWeaponType(std::int32_t id, bool primary) {
        auto type = std::make_shared<data::WeaponType>();
        type->ID = id;
        type->IsPrimary = primary;
        return Add(&data::StaticData::WeaponTypes, type);
    }
    // Of an existing weapon type, or of a new primary one.
    std::shared_ptr<data::Weapon> AddWeapon(std::int32_t id, std::int32_t typeID, std::int32_t rarity = 1) {
        // For a weapon of a secondary type, call AddWeaponType(id, false) first; otherwise the
        // type made here is primary.
        if (!GetWeaponType(typeID)) AddWeaponType(typeID, true);
        auto weapon = std::make_shared<data::Weapon>();
        weapon->ID = id;
        weapon->WeaponTypeID = typeID;
        weapon->RarityID = rarity;
        weapon->Damage = 10;
        return Add(&data::StaticData::Weapons, weapon);
    }
    void AddPerk(std::int32_t id, std::int32_t duration) {
        auto perk = std::make_shared<data::Perk>();
        perk->ID = id;
        perk->DurationTime = duration;
        Add(&data::StaticData::Perks, perk);
    }
    // MaxRounds and GoalLimit are fixed at 1 and 10. ServerMatch uses the same string for asset
    // and for the name of the mode's template, so keep the two equal when adding a mode.
    void AddGameMode(std::int32_t id, std::string asset, std::string key, std::int32_t timeLimit) {
        auto mode = std::make_shared<data::GameMode>();
        mode->ID = id;
        mode->Asset = std::move(asset);
        mode->Key = std::move(key);
        mode->MaxRounds = 1;
        mode->TimeLimit = timeLimit;
        mode->GoalLimit = 10;
        Add(&data::StaticData::GameModes, mode);
    }
    // The lookup result is dereferenced unchecked, so the id must have been added before.
    const data::GameMode& Mode(std::int32_t id) const { return *GetGameMode(id); }

    std::shared_ptr<data::StaticData> Document = std::make_shared<data::StaticData>();
};

// One finished message as FakeRoom::Record stores it. Body is a copy of its own, so it stays valid
// after the writer is gone; Target is just a handle to compare.
struct SentMessage {
    std::uint16_t Type = 0;
    vireo::QoSChannel Channel = vireo::QoSChannel::Reliable;
    const vireo::IServerClient* Target = nullptr;  // none: broadcast
    std::vector<std::uint8_t> Body;
};

class FakeRoom final : public IMatchRoom {
public:
    std::vector<SentMessage> Sent;
    std::map<std::uint16_t, std::vector<MessageHandler>> Listeners;
    std::vector<const vireo::INetworkedEntity*> Spawned;
    // Set by the test on its own: ClientCount returns this number and does not look at ClientIDs,
    // so a test that needs both must fill both.
    std::size_t Clients = 0;
    std::int32_t ExpectedPlayers = 0;
    // A handle missing here gets id 0 from ClientID, so give real clients other ids to tell them
    // apart.
    std::map<const vireo::IServerClient*, std::uint32_t> ClientIDs;
    std::map<std::uint32_t, std::string> Parties;
    // Goes up with each spawn and is not lowered by a despawn: the first entity gets 1, the next
    // 2, even if the first has left.
    std::uint32_t NextEntityID = 1;

    void Spawn(vireo::INetworkedEntity& entity) override {
        // The id is set before OnSpawn, so the entity's spawn hook already sees it.
        entity.SetNetworkID({NextEntityID++});
        Spawned.push_back(&entity);
        entity.OnSpawn();
    }
    void Despawn(vireo::INetworkedEntity& entity) override {
        // Despawn clears the id, which makes a second call for the same entity do nothing.
        if (entity.NetworkID().IsEmpty()) return;
        std::erase(Spawned, &entity);
        // Cleared before the hook runs, so a Despawn of the same entity from inside OnDespawn
        // returns at the check above.
        entity.SetNetworkID(vireo::NetworkEntityID::Empty());
        entity.OnDespawn();
    }
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) override {
        // The writer does not carry its type, so the type waits here until Record takes the oldest
        // one. Messages must therefore end in the order they began: with 17 and then 20 open, the
        // first to end is stored as 17.
        _pendingTypes.push_back(type);
        return vireo::DataWriter::Get();
    }
    void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) override {
        Record(std::move(writer), channel, nullptr);
    }
    void EndMessage(const vireo::IServerClient& target, vireo::Pooled<vireo::DataWriter> writer,
                    vireo::QoSChannel channel) override {
        Record(std::move(writer), channel, &target);
    }
    void AddMessageListener(std::uint16_t type, MessageHandler handler) override {
        Listeners[type].push_back(std::move(handler));
    }
    std::size_t ClientCount() const override { return Clients; }
    std::uint32_t ClientID(const vireo::IServerClient& client) const override {
        const auto found = ClientIDs.find(&client);
        return found != ClientIDs.end() ? found->second : 0u;
    }
    vireo::IServerClient* FindClient(std::uint32_t clientID) const override {
        for (const auto& [client, id] : ClientIDs) {
            // The map holds const handles but the interface wants a mutable one; the cast changes
            // no object, as the handle is only passed around.
            if (id == clientID) return const_cast<vireo::IServerClient*>(client);
        }
        return nullptr;
    }
    std::int32_t ExpectedPlayerCount() const override { return ExpectedPlayers; }
    std::string GetUserParty(const vireo::IServerClient& client) const override {
        // Parties are keyed by client id, so a handle needs its entry in ClientIDs before its
        // party can be found.
        const auto found = Parties.find(ClientID(client));
        return found != Parties.end() ? found->second : std::string();
    }

    // Delivers a client message body to the core's listeners.
    void Deliver(std::uint16_t type, const vireo::IServerClient& sender,
                 const std::vector<std::uint8_t>& body) {
        // Handlers run in the order they were added, and a type without listeners does nothing. A
        // handler must not add a listener for the same type, because growing the vector could
        // invalidate this loop.
        for (MessageHandler& handler : Listeners[type]) {
            // Each handler gets its own reader, so it starts at the first bit whatever an earlier
            // handler has read.
            vireo::Pooled<vireo::DataReader> reader =
                vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
            handler(sender, *reader);
        }
    }
    // Returns copies in sending order, broadcasts and targeted messages alike; check Target to
    // tell them apart.
    std::vector<SentMessage> SentOfType(std::uint16_t type) const {
        std::vector<SentMessage> out;
        for (const SentMessage& m : Sent) {
            if (m.Type == type) out.push_back(m);
        }
        return out;
    }

private:
    void Record(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel,
                const vireo::IServerClient* target) {
        writer->Flush();
        const auto bytes = writer->Buffer().Bytes();
        // Uses the front type before the next line removes it, and copies the bytes because the
        // writer is released on return.
        Sent.push_back({_pendingTypes.front(), channel, target, {bytes.begin(), bytes.end()}});
        _pendingTypes.erase(_pendingTypes.begin());
    }
    std::vector<std::uint16_t> _pendingTypes;
};

// A client that drops its traffic: EndMessage only counts, and handlers are thrown away, so none
// is ever called. Listener ids still differ, starting at 1, so callers can keep them apart.
class FakeClient final : public IMatchClient {
public:
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t) override { return vireo::DataWriter::Get(); }
    void EndMessage(vireo::Pooled<vireo::DataWriter>, vireo::QoSChannel) override { ++SentCount; }
    ListenerID AddMessageListener(std::uint16_t, MessageHandler) override { return ++_nextListener; }
    void RemoveMessageListener(std::uint16_t, ListenerID) override {}
    float RTT() const override { return 0.0f; }
    int SentCount = 0;

private:
    ListenerID _nextListener = 0;
};

class TestArena final : public IArena {
public:
    // The default is an arena 20 wide and 10 high with its lower corner at the origin.
    explicit TestArena(AABB2D bounds = AABB2D::FromMinMax({0, 0}, {20, 10})) : ArenaBounds(bounds) {}
    void PrepareArena() override { ++PrepareCount; }
    AABB2D Bounds() const override { return ArenaBounds; }
    AABB2D ArenaBounds;
    int PrepareCount = 0;
};

// Prediction state of StubPawn. It holds the position alone, so a difference in angle can never
// count as a desync.
struct StubFrame {
    Vector2D Position;
};
struct StubMeta {};

// A pawn that only records what the core and the player set on it.
class StubPawn final : public PlayableEntity<StubPawn, PlayableEntityNetState, StubFrame, StubMeta>,
                       public IPawn {
public:
    std::int32_t MaxHealth = 0;
    bool CanHealthRecharge = false;
    bool DisableSelfDamage = false;
    bool SuppressRespawn = false;
    double ScheduledRespawnTime = 0.0;
    int StepDownCount = 0;
    int RefreshCount = 0;
    LoadoutInfo Loadout;
    bool Burning = false;
    int DroppedFuelCells = 0;
    std::vector<PlayerInputState> Inputs;
    PlayerEntity* Controller = nullptr;

    void SetMaxHealth(std::int32_t value) override { MaxHealth = value; }
    void SetCanHealthRecharge(bool value) override { CanHealthRecharge = value; }
    void SetDisableSelfDamage(bool value) override { DisableSelfDamage = value; }
    void SetSuppressRespawn(bool value) override { SuppressRespawn = value; }
    void SetScheduledRespawnTime(double value) override { ScheduledRespawnTime = value; }
    void PlaceAt(const Vector2D& position, float angle) override {
        SetPosition(position);
        SetAngle(angle);
    }
    void StepDown() override { ++StepDownCount; }
    void RefreshStaticCollision() override { ++RefreshCount; }
    void SetLoadout(const LoadoutInfo& loadout) override { Loadout = loadout; }
    // Both weapon getters read Loadout, so SetLoadout also replaces weapons set one by one before
    // it.
    WeaponRef PrimaryWeapon() const override { return Loadout.PrimaryWeapon; }
    WeaponRef SecondaryWeapon() const override { return Loadout.SecondaryWeapon; }
    void SetPrimaryWeapon(WeaponRef weapon) override { Loadout.PrimaryWeapon = std::move(weapon); }
    void SetSecondaryWeapon(WeaponRef weapon) override { Loadout.SecondaryWeapon = std::move(weapon); }
    // There is no weapon switching here: the primary counts as equipped, even if it is null.
    WeaponRef EquippedWeapon() const override { return Loadout.PrimaryWeapon; }
    bool IsBurning() const override { return Burning; }
    void DropFuelCells() override { ++DroppedFuelCells; }
    // The input is stored and not played, so the pawn does not move; tests look at Inputs instead.
    void ProcessInput(const PlayerInputState& input, float) override { Inputs.push_back(input); }
    void ServerHandleInput(vireo::DataReader&) override {}
    void OnControlBegin(PlayerEntity& player) override { Controller = &player; }
    void OnControlEnd(PlayerEntity&) override { Controller = nullptr; }

    void Reset() override {
        // The base resets its own state first; the lines below then drop recorded values, so that
        // old inputs or a stale Controller pointer do not reach the next user of a pooled pawn.
        PlayableEntity::Reset();
        MaxHealth = 0;
        Loadout = {};
        Inputs.clear();
        Controller = nullptr;
        Burning = false;
        DroppedFuelCells = 0;
        StepDownCount = RefreshCount = 0;
    }

    // Expose the state builder to the tests.
    vireo::Pooled<PlayableEntityNetState> StateFor(const vireo::IServerClient* client) {
        return GetEntityState(client, true);
    }
    // Writes the inherited fields directly, so a test can choose the last sequence without playing
    // any input.
    void SetLastInput(std::uint16_t sequence, bool extrapolated) {
        _serverLastPlayedInputSequence = sequence;
        _isServerExtrapolatingInput = extrapolated;
    }

    StubFrame GetFrame() const override { return {Position()}; }
    void SetFrame(const StubFrame& frame) override { SetPosition(frame.Position); }
    // Mirrors the position part of StoreFrame; the angle stored there is not read back into a
    // frame.
    StubFrame ReadFrame(const PlayableEntityNetState& state) const override {
        return {{state.PosX(), state.PosY()}};
    }
    StubFrame InterpolateFrame(const StubFrame& from, const StubFrame& to, float, float t) const override {
        // Only t matters, the other float is ignored. From x 0 to x 8, a t of 0.25 gives x 2.
        return {Vector2D::Lerp(from.Position, to.Position, t)};
    }
    bool CompareDesync(const StubFrame& predicted, const StubFrame& server) const override {
        // No tolerance is added here; whatever Vector2D's inequality reports is a desync.
        return predicted.Position != server.Position;
    }
    void ProcessInputFrame(const PlayerInputState&, const StubMeta&, float, bool) override {}
    void ProcessClientExtrapolatedInput(float) override {}

protected:
    // A playable writes its prop fields itself (pooled states keep old values otherwise).
    void StoreFrame(const StubFrame& frame, PlayableEntityNetState& state) const override {
        // Narrowed to 16 bits, so a VisualID above 65535 would lose its upper part.
        state.VisualID = static_cast<std::uint16_t>(VisualID);
        state.SetPosX(frame.Position.X);
        state.SetPosY(frame.Position.Y);
        // The angle comes from the pawn itself, as the frame has none, and is wrapped before it
        // goes into the state.
        state.SetAngle(MathUtils::WrapAngle(Angle()));
    }
};

// A bot whose answers are plain fields. A test sets them on the bot that plays, since cloning
// carries over nothing but the name.
class TestBot final : public PlayerEntity, public IBotPlayer {
public:
    std::shared_ptr<const data::BotData> Source;
    BotAdvantage CurrentAdvantage = BotAdvantage::None;
    bool Replacement = false;
    BotPawnSettings Settings;
    BotConfig Config;

    // Keeps TestMode::OnPlayerAdded from giving a bot the JoinerTeam.
    bool IsHuman() const override { return false; }
    BotConfig GetBotConfig() const override { return Config; }
    void SetBotConfig(const BotConfig& config) override { Config = config; }
    std::shared_ptr<const data::BotData> SourceBot() const override { return Source; }
    BotAdvantage Advantage() const override { return CurrentAdvantage; }
    void SetAdvantage(BotAdvantage advantage) override { CurrentAdvantage = advantage; }
    bool IsReplacementForDisconnectedHuman() const override { return Replacement; }
    BotPawnSettings PawnSettings() const override { return Settings; }

    void Reset() override {
        PlayerEntity::Reset();
        Source = nullptr;
        CurrentAdvantage = BotAdvantage::None;
        Replacement = false;
        Settings = {};
        Config = {};
    }

protected:
    vireo::Pooled<PlayerEntity> CloneEntity() const override {
        vireo::Pooled<TestBot> clone = vireo::ObjectPool<TestBot>::Get();
        // Source and the settings are not copied, unlike in TestMode; AddBot fills Source on the
        // new bot itself.
        clone->SetName(Name());
        return vireo::PooledCast<PlayerEntity>(std::move(clone));
    }
};

// A mode whose results and properties the tests set on the template; clones copy them.
class TestMode final : public GameModeBase<TestMode> {
public:
    // The defaults describe a mode without teams that is neither tied nor finished, so a test
    // changes only the answers it cares about.
    struct Config {
        bool TeamBased = false;
        bool Tied = false;
        bool GoalReached = false;
        bool OvertimeIsSuddenDeath = false;
        bool SuddenDeathIsTieBreaker = true;
        bool AutoStartFromSkirmish = true;
        bool PvE = false;
        std::int32_t PerkTier = 3;
        bool SupportsPerks = true;
        GameTeam JoinerTeam = GameTeam::None;  // given to a human added without a team, as team modes do
    };
    Config Settings;
    // One line per hook call, in call order, such as "added Ann", "pawn Ann" or "state 2".
    std::vector<std::string> Hooks;

    bool IsTeamBased() const override { return Settings.TeamBased; }
    bool IsTied() const override { return Settings.Tied; }
    bool IsGoalReached() const override { return Settings.GoalReached; }
    bool OvertimeIsSuddenDeath() const override { return Settings.OvertimeIsSuddenDeath; }
    bool SuddenDeathIsTieBreaker() const override { return Settings.SuddenDeathIsTieBreaker; }
    bool AutoStartFromSkirmish() const override { return Settings.AutoStartFromSkirmish; }
    bool IsPvE() const override { return Settings.PvE; }
    std::int32_t PerkChargeTierRequirement() const override { return Settings.PerkTier; }
    bool SupportsPerks() const override { return Settings.SupportsPerks; }
    void OnPlayerAdded(PlayerEntity& player) override {
        Hooks.push_back("added " + player.PlayerName);
        // Applies only to a human who arrives without a team. AddHuman passes Team1 by default, so
        // a test of JoinerTeam must pass GameTeam::None.
        if (player.IsHuman() && player.Team == GameTeam::None) player.Team = Settings.JoinerTeam;
    }
    void OnPlayerPawnCreated(PlayerEntity& player, IPlayableEntity&) override {
        Hooks.push_back("pawn " + player.PlayerName);
    }

    using GameModeBase::TickSubmergedHeight;
    void SetAdvantage(GameTeam advantage, GameTeam disadvantage) {
        // Both teams are stored before the event fires, so its listeners see the new pair.
        _advantageTeam = advantage;
        _disadvantageTeam = disadvantage;
        FireTeamAdvantageEvent();
    }
    // Together with ApplyFromServer this allows a round trip: build the state from one mode and
    // apply it to another.
    vireo::Pooled<GameModeNetState> StateFor() { return GetEntityState(nullptr, true); }
    void ApplyFromServer(const GameModeNetState& state) { SetEntityState(state, 0.0); }

    void Reset() override {
        GameModeBase::Reset();
        Hooks.clear();
        // Returns the answers to their defaults, so settings from one test do not stay in a pooled
        // mode.
        Settings = {};
    }

protected:
    vireo::Pooled<TestMode> CloneEntity() const override {
        vireo::Pooled<TestMode> clone = GameModeBase::CloneEntity();
        // The settings are copied once, at cloning. A later change on the template does not reach
        // a running mode; change Mode().Settings for that.
        clone->Settings = Settings;
        return clone;
    }
    // The state is written as its enum number, so reordering GameState changes the expected
    // strings.
    void OnStateChanged(GameState next) override { Hooks.push_back("state " + std::to_string(int(next))); }
};

// A server core with templates "SessionEntity", "Pawn", "Player", "Bot", "TestMode" (mode id 1) and
// "OtherMode" (mode id 2), two maps (1 and 2) and room configuration 0.
struct ServerMatch {
    std::shared_ptr<TestStaticData> Data = std::make_shared<TestStaticData>();
    std::shared_ptr<ArenaCache> Arenas = std::make_shared<ArenaCache>();
    FakeRoom Room;
    RecordingLog Log;
    vireo::EntityTable Table;
    // The template pointers here are not owners: AddTemplate hands each entity to Table, and they
    // are valid only as long as the table keeps it.
    TestMode* ModeTemplate = nullptr;
    TestMode* OtherModeTemplate = nullptr;
    PlayerEntity* PlayerTemplate = nullptr;
    TestBot* BotTemplate = nullptr;
    // Declared after Room, Log and Table because members are destroyed in reverse order: the core
    // goes first, while the objects it was given still exist.
    std::unique_ptr<SkyrendGameCore> Core;
    data::Playlist Playlist = MakePlaylist();
    // Timestep matches the default dt of Run and RunUntil; a test that changes the rate should
    // pass the same step there.
    RoomParameters Parameters{.IsCustom = false,
                              .IsPrivate = false,
                              .AllowSpectatorsPastSkirmish = false,
                              .Tickrate = 30,
                              .Timestep = 1.0f / 30.0f,
                              .CustomHostUserID = 0};

    // Builds the core but does not start it, which leaves the test time to change templates,
    // Playlist or Parameters before Init.
    ServerMatch() {
        auto config = std::make_shared<data::RoomConfig>();
        config->ID = 0;
        config->WeaponForceScale = 1.0f;
        config->PlayerSize = 0.5f;
        Data->Add(&data::StaticData::Configs, config);
        Data->AddGameMode(1, "TestMode", "FFA", 5);
        Data->AddGameMode(2, "OtherMode", "TDM", 5);
        // The map ids are also the keys used for Arenas below, so each map has an arena; a new map
        // needs both entries.
        for (auto [id, asset] : {std::pair{1, "ArenaOne"}, std::pair{2, "ArenaTwo"}}) {
            auto map = std::make_shared<data::Map>();
            map->ID = id;
            map->Asset = asset;
            Data->Add(&data::StaticData::Maps, map);
        }
        auto stage = std::make_shared<data::Stage>();
        // Stage 7 points to map 2, whose arena has other bounds than map 1, so a test can tell
        // which map was chosen.
        stage->ID = 7;
        stage->MapID = 2;
        Data->Add(&data::StaticData::Stages, stage);
        auto pilotType = std::make_shared<data::AvatarType>();
        pilotType->ID = 1;
        pilotType->Health = 150;
        Data->Add(&data::StaticData::AvatarTypes, pilotType);
        // Avatar 5 refers to avatar type 1 above, so its health of 150 is found through the type.
        auto pilot = std::make_shared<data::Avatar>();
        pilot->ID = 5;
        pilot->AvatarTypeID = 1;
        Data->Add(&data::StaticData::Avatars, pilot);
        (*Arenas)[1] = std::make_shared<TestArena>();
        (*Arenas)[2] = std::make_shared<TestArena>(AABB2D::FromMinMax({-5, -3}, {40, 30}));

        AddTemplate<SessionEntity>("SessionEntity");
        AddTemplate<StubPawn>("Pawn");
        PlayerTemplate = AddTemplate<PlayerEntity>("Player");
        BotTemplate = AddTemplate<TestBot>("Bot");
        ModeTemplate = AddTemplate<TestMode>("TestMode");
        OtherModeTemplate = AddTemplate<TestMode>("OtherMode");
        // The room is passed by address and the data is shared, so a test can still read Room and
        // extend Data after this.
        Core = std::make_unique<SkyrendGameCore>(Data, Arenas, &Room, Log, nullptr, Table);
    }

    static data::Playlist MakePlaylist() {
        data::Playlist playlist;
        playlist.ID = 1;
        // Names mode id 1, the one added as TestMode. ConfigID below must likewise match a room
        // configuration that was added.
        playlist.GameModeList = "1";
        playlist.ConfigID = 0;
        playlist.MinPlayers = 1;
        playlist.MaxPlayers = 2;
        return playlist;
    }

    template <class T>
    T* AddTemplate(const std::string& name) {
        vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
        entity->SetName(name);
        // Taken before the move, since entity is empty after the next line.
        T* raw = entity.get();
        Table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
        return raw;
    }

    void Init(std::optional<DynamicSessionParameters> dynamic = std::nullopt,
              std::vector<std::int32_t> filter = {}) {
        // Parameters and Playlist are handed over here, so set them up before calling Init.
        Core->Init(Data, Parameters, Playlist, std::move(filter), dynamic);
    }

    PlayerEntity& AddHuman(const std::string& name, GameTeam team = GameTeam::Team1,
                           const vireo::IServerClient* client = nullptr) {
        // The number is 100 plus the players already in the core: 100 for the first, 101 for the
        // second.
        PlayerEntity& player =
            Core->CreatePlayer(PlayerTemplate, name, 5, 1, 100 + int(Core->Players().size()), team, client);
        Core->Spawn(player);
        return player;
    }

    TestBot& AddBot(const std::string& name, GameTeam team = GameTeam::Team2) {
        TestBot& bot = Core->CreatePlayer(BotTemplate, name, 5, 1, 0, team, nullptr);
        auto source = std::make_shared<data::BotData>();
        // Counted before the bot is added to the list, so the first bot gets 1 and the second 2.
        source->UserID = int(Core->Bots.size()) + 1;
        source->Name = name;
        // Set before Spawn, so code that runs during the spawn can already read the bot's source.
        bot.Source = source;
        Core->Spawn(bot);
        Core->Bots.push_back(&bot);
        return bot;
    }

    // Needs a running mode, so call Init first. The reference cast throws std::bad_cast for any
    // class but TestMode; both registered modes are of that class.
    TestMode& Mode() const { return dynamic_cast<TestMode&>(*Core->GameMode()); }

    // Ticks whole fixed steps of `dt` for `seconds` of unscaled time.
    void Run(double seconds, float dt = 1.0f / 30.0f) {
        // Adding 0.5 rounds to the nearest step. As a float, 1/30 is slightly too large, so one
        // second gives about 29.999998 steps, which would be cut to 29; with the 0.5 it is 30.
        // Less than half a step gives no tick.
        const auto steps = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < steps; ++i) Core->Tick(dt);
    }
    // Ticks until `done` holds, at most `maxSteps` steps; returns the steps taken.
    int RunUntil(const std::function<bool()>& done, int maxSteps = 100000, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < maxSteps; ++i) {
            // Checked before each tick, so a condition that already holds returns 0 without moving
            // time. A result of -1 means the step limit ran out.
            if (done()) return i;
            Core->Tick(dt);
        }
        return -1;
    }
};

}  // namespace skyrend::game::test

namespace skyrend::game::test {

// A projectile that only carries its shot sequence and records the take-over.
class TestProjectile final : public LogicalEntity<TestProjectile, LogicalEntityNetState>, public IProjectile {
public:
    std::uint8_t Sequence = 0;
    // Not an owner; it stays null until a take-over happens, which is how a test can tell whether
    // there was one.
    IProjectile* CopiedFrom = nullptr;
    std::uint8_t ShotSequence() const override { return Sequence; }
    void CopyPredictedProjectile(IProjectile& predicted) override { CopiedFrom = &predicted; }
    std::int32_t KillCount() const override { return Kills; }
    void AddKill() override { ++Kills; }
    Vector2D StartPosition() const override { return {}; }
    Vector2D CurrentPosition() const override { return {}; }
    vireo::GameEntity* StuckEntity() const override { return nullptr; }
    PlayerEntity* OwnerPlayer() const override { return nullptr; }
    // There is no weapon, owner or stuck entity, so code under test has to cope with null from all
    // three.
    WeaponRef ProjectileWeapon() const override { return nullptr; }
    std::int32_t Kills = 0;
    void Reset() override {
        LogicalEntity::Reset();
        CopiedFrom = nullptr;
        Kills = 0;
    }
};

// Records the room-rule calls the core makes.
class RecordingRules final : public IMatchRules {
public:
    // The vector belongs to the test and must outlive this object. Since it is a reference, the
    // test can go on reading the calls after handing the rules over.
    std::vector<std::string>& Calls;
    explicit RecordingRules(std::vector<std::string>& calls) : Calls(calls) {}
    void MapVoteTimerCheck(SkyrendGameCore&) override { Calls.push_back("MapVoteTimerCheck"); }
    void CompleteTeamOptIn(SkyrendGameCore&, GameTeam team) override {
        Calls.push_back("CompleteTeamOptIn " + std::to_string(int(team)));
    }
    void OptOutAlreadyDisconnectedPlayers(SkyrendGameCore&) override {
        Calls.push_back("OptOutDisconnected");
    }
    void OptOutLeavingPlayer(SkyrendGameCore&, PlayerEntity& p) override {
        Calls.push_back("OptOut " + p.PlayerName);
    }
    void BroadcastUpdatedVotes(SkyrendGameCore&) override { Calls.push_back("BroadcastVotes"); }
    void ResetMedals() override { Calls.push_back("ResetMedals"); }
    // Only declared here: the body casts to TestAirstrike, which is defined further down.
    void ProcessAirstrikeEnd(SkyrendGameCore&, IAirstrike& airstrike) override;
    std::function<std::unique_ptr<IMapVote>()> MakeVote;
    std::unique_ptr<IMapVote> CreateMapVote(SkyrendGameCore&) override {
        Calls.push_back("CreateMapVote");
        // Without a MakeVote function the core gets null, that is, no vote; the call is recorded
        // in both cases.
        return MakeVote ? MakeVote() : nullptr;
    }
};

// A vote whose winner is fixed.
class FixedVote final : public IMapVote {
public:
    // With fail set, CreateVoteChoices throws, so a test can follow what the core does when no
    // vote can be built; the winner is then still stored.
    explicit FixedVote(Choice winner, bool fail = false) : _winner(winner), _fail(fail) {}
    void CreateVoteChoices(zarvo::IZarvoLog&) override {
        if (_fail) throw std::runtime_error("no maps to vote on");
    }
    Choice SelectWinningVote() override { return _winner; }
    void ClearVote(std::uint16_t) override {}

private:
    Choice _winner;
    bool _fail;
};

class TestAirstrike final : public IAirstrike {
public:
    TestAirstrike(std::string name, int drops, PlayerEntity* instigator = nullptr)
        : Name(std::move(name)), DropsLeft(drops), Owner(instigator) {}
    // True means more drops are left. Starting from 3, the calls return true, true, false;
    // starting from 1, the first call already returns false.
    bool Tick() override { return --DropsLeft > 0; }
    PlayerEntity* Instigator() const override { return Owner; }
    std::string Name;
    int DropsLeft;
    PlayerEntity* Owner;
};

// Must be inline because it is defined outside its class in a header that several test sources may
// include.
inline void RecordingRules::ProcessAirstrikeEnd(SkyrendGameCore&, IAirstrike& airstrike) {
    // The cast is unchecked, so each airstrike used with these rules must be a TestAirstrike.
    Calls.push_back("AirstrikeEnd " + static_cast<TestAirstrike&>(airstrike).Name);
}

}  // namespace skyrend::game::test
