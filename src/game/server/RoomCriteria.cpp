/*
 * Turns the loosely typed JSON criteria of a matchmaking record into the typed setup a room is
 * built from. Read drives the work: it insists on a playlist, fills parameters and playlist, then
 * chooses overrides, mode and map by whether the game is custom. The numbers pass through GetInt
 * or GetFloat, which convert or throw, so a bad value abandons the whole setup and no half-filled
 * one is returned.
 */
#include "game/server/RoomCriteria.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "game/server/SkyrendServer.h"

namespace skyrend::game {

namespace {

// Returns the error instead of throwing it, so that `throw` stays visible where the conversion
// ends. The raw JSON goes into the message to show what was received.
RoomCriteriaError NotANumber(std::string_view name, const nlohmann::json& value) {
    return RoomCriteriaError("Criterion " + std::string(name) + " is not a 32-bit number: " + value.dump());
}

std::int32_t FromDouble(std::string_view name, const nlohmann::json& value, double number) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(number);
    // The range is tested on the double because casting an out-of-range or NaN value to an integer
    // is undefined. Rounding comes first: 2147483647.4 still fits, while 2147483647.5 rounds up to
    // 2147483648 and throws.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        throw NotANumber(name, value);
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

std::int32_t RoomCriteria::GetInt(const data::ServerInfo& info, std::string_view name) {
    const data::MatchmakingParameter* criterion = info.FindCriterion(name);
    // Absent and null look the same to the caller, so code that must tell a missing criterion from
    // a zero asks Has first.
    if (criterion == nullptr || criterion->Value.is_null()) return 0;
    const nlohmann::json& value = criterion->Value;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Large unsigned values must be caught before the signed read below: 18446744073709551615
        // would turn into -1 there and pass the range test.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
            throw NotANumber(name, value);
        }
        const std::int64_t number = value.get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            throw NotANumber(name, value);
        }
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_float()) return FromDouble(name, value, value.get<double>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text has to be consumed. "12" and "-12" pass, while "12.0", "+12", " 12" and
        // numbers beyond 32 bits are rejected.
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            throw NotANumber(name, value);
        return number;
    }
    // Arrays and objects end up here.
    throw NotANumber(name, value);
}

float RoomCriteria::GetFloat(const data::ServerInfo& info, std::string_view name) {
    const data::MatchmakingParameter* criterion = info.FindCriterion(name);
    if (criterion == nullptr || criterion->Value.is_null()) return 0.0f;
    const nlohmann::json& value = criterion->Value;
    // Integers are accepted too, at float precision: 16777217 becomes 16777216.
    if (value.is_number()) return value.get<float>();
    if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        float number = 0.0f;
        // Parses with a decimal point whatever the locale. "1.5" and "1e3" pass, "1.5x" throws
        // because the end is not reached.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            throw NotANumber(name, value);
        return number;
    }
    throw NotANumber(name, value);
}

DynamicSessionParameters RoomCriteria::ReadCustomOverrides(const data::ServerInfo& info) {
    DynamicSessionParameters p;
    // An override applies only when its criterion is present.
    const auto optionalInt = [&](const char* name, bool& has, std::int32_t& out) {
        // Presence is judged by the criterion, not its value, so a "GoalLimit" of null sets the
        // flag and overrides the limit with 0. `out` keeps its default when the criterion is
        // absent.
        has = Has(info, name);
        if (has) out = GetInt(info, name);
    };
    p.HasMutatorType = Has(info, "Mutator");
    if (p.HasMutatorType) p.MutatorType = static_cast<MutatorType>(GetInt(info, "Mutator"));
    optionalInt("Duration", p.HasDurationSeconds, p.DurationSeconds);
    p.HasPowerupSetting = Has(info, "Powerups");
    if (p.HasPowerupSetting) p.PowerupSetting = static_cast<PowerupSetting>(GetInt(info, "Powerups"));
    optionalInt("GoalLimit", p.HasGoalLimit, p.GoalLimit);
    optionalInt("FuelCap", p.HasFuelCap, p.FuelCap);
    p.HasFillBots = Has(info, "FillBots");
    if (p.HasFillBots) p.FillBots = GetInt(info, "FillBots") != 0;
    optionalInt("MaxRounds", p.HasMaxRounds, p.MaxRounds);
    optionalInt("PerkChargeMultiplier", p.HasPerkChargeMultiplier, p.PerkChargeMultiplier);
    optionalInt("Seed", p.HasSeed, p.Seed);
    p.HasKillScoreMultiplier = Has(info, "KillScoreMultiplier");
    if (p.HasKillScoreMultiplier) p.KillScoreMultiplier = GetFloat(info, "KillScoreMultiplier");
    optionalInt("WaveCompleteBonus", p.HasWaveCompleteBonus, p.WaveCompleteBonus);
    optionalInt("WaveDifficulty", p.HasWaveDifficulty, p.WaveDifficulty);
    optionalInt("EnemyAmountDifficulty", p.HasEnemyAmountDifficulty, p.EnemyAmountDifficulty);
    // These three have no presence flag: a missing criterion simply means false.
    p.Skillz = GetInt(info, "Skillz") != 0;
    p.NeverLeaveSkirmish = GetInt(info, "NeverLeaveSkirmish") != 0;
    p.PauseOnDisconnect = GetInt(info, "PauseOnDisconnect") != 0;
    return p;
}

RoomSetup RoomCriteria::Read(const data::ServerInfo& info, const data::IDataService& data,
                             std::int32_t tickrate, bool isSkillzServer) {
    // Checked separately because GetInt would quietly turn a missing playlist into id 0.
    if (!Has(info, "Playlist")) {
        throw RoomCriteriaError("No playlist criterion found in server object " + info.UID + ", aborting!");
    }
    RoomSetup setup;
    setup.PlaylistID = GetInt(info, "Playlist");
    const bool isCustom = setup.PlaylistID == SkyrendServer::CustomGamePlaylistID;

    setup.Parameters.IsCustom = isCustom;
    setup.Parameters.IsPrivate = GetInt(info, "IsPrivate") != 0;
    setup.Parameters.AllowSpectatorsPastSkirmish = GetInt(info, "AreSpectatorsAllowed") != 0;
    setup.Parameters.Tickrate = tickrate;
    // Seconds per tick, so a tickrate of 50 gives 0.02. A tickrate of zero or less gives 0 and
    // avoids the division.
    setup.Parameters.Timestep = tickrate > 0 ? 1.0f / static_cast<float>(tickrate) : 0.0f;
    setup.Parameters.CustomHostUserID = isCustom ? info.HostUID : 0;

    data::Playlist& playlist = setup.ServerPlaylist;
    // Only these fields are borrowed from the default versus playlist. If that row does not exist
    // they keep the defaults of a new Playlist, and the room is still set up.
    if (const auto versus = data.GetPlaylist(SkyrendServer::DefaultVersusPlaylistID)) {
        playlist.ConfigID = versus->ConfigID;
        playlist.MinPlayers = versus->MinPlayers;
        playlist.MaxSpectators = versus->MaxSpectators;
        playlist.BonusPercent = versus->BonusPercent;
        playlist.IsRanked = versus->IsRanked;
        playlist.IsVisible = versus->IsVisible;
    }
    playlist.ID = SkyrendServer::DefaultVersusPlaylistID;
    playlist.Name = "ServerPlaylist";
    // The list holds just the record's one mode, so mode 7 gives "7".
    playlist.GameModeList = std::to_string(GetInt(info, "GameMode"));
    playlist.MaxPlayers = GetInt(info, "PlayerCount");

    if (isCustom) {
        setup.Overrides = ReadCustomOverrides(info);
    } else if (Has(info, "Mutator")) {
        // Outside custom games the mutator is the only criterion taken as an override; the others
        // are not read, even if the record has them.
        DynamicSessionParameters mutatorOnly;
        mutatorOnly.HasMutatorType = true;
        mutatorOnly.MutatorType = static_cast<MutatorType>(GetInt(info, "Mutator"));
        setup.Overrides = mutatorOnly;
    }

    // Rooms that are not custom, and all rooms of a Skillz server, start on a fixed mode and map.
    // The mode named by the record is still kept in the playlist's GameModeList.
    if (isSkillzServer || !isCustom) {
        setup.GameModeID = SkyrendServer::TDMGameModeID;
        setup.MapID = SkyrendServer::TutorialMapID;
    } else {
        setup.GameModeID = GetInt(info, "GameMode");
        setup.MapID = GetInt(info, "Map");
    }
    return setup;
}

}  // namespace skyrend::game
