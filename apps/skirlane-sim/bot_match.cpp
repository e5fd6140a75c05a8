/*
 * Plays matches tick by tick through `kit::Session` and condenses each into a `MatchReport`, which
 * `ReportLine` turns into JSON. `PlayBotMatch` runs a local session, fills the report in `Finish`
 * and, on request, hands the number of ticks played to `Verify`. That function steps a fresh
 * reference session beside one that mispredicts and one restored from a snapshot, and compares
 * frames after each tick. The comparison holds only while `TickOf` supplies the same inputs and
 * join data that `StartLocal` gives its session. `PlayRecording` takes set-up and inputs from a
 * file instead and ends in the same `Finish`.
 */
#include "apps/skirlane-sim/bot_match.h"

#include "apps/skirlane-sim/frame_difference.h"
#include "apps/skirlane-sim/match_log.h"
#include "platform/kit/crc64.h"
#include "platform/kit/session/session.h"
#include "sim/state/frame.h"

#include <boost/json.hpp>

#include <cstdio>
#include <deque>
#include <memory>

namespace skirlane_sim {

namespace {

/// Every player slot of a bot match is steered by the bots: the input says that nobody is at the controls.
void AbsentInput(std::int32_t, std::int32_t, kit::PlayerInput& input) {
    input.Flags = kit::InputPlayerNotPresent;
}

/// Input that the rolled-back session predicts and that never comes: someone at the controls, pressing at
/// random. Every prediction is therefore wrong and is simulated again once the real tick arrives.
void WrongInput(std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
    // Seeded from tick and player alone, so a failed verification can be repeated with the same
    // wrong guesses. The unsigned arithmetic wraps by design.
    std::uint32_t state = static_cast<std::uint32_t>(tick) * 2654435761u + static_cast<std::uint32_t>(player);
    for (auto& byte : input.Bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods. For player 0 at tick 0 the state becomes 1013904223, and the first byte is 60.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    input.Flags = kit::InputRepeatable;
}

kit::SessionConfig SessionConfigOf(const MatchSetup& setup) {
    // The local and the mispredicting session both take their configuration from here, so they
    // cannot differ in it. A replay uses the one in its header.
    kit::SessionConfig config;
    config.PlayerCount = setup.config->PlayerCount;
    return config;
}

/// The inputs that the bot match gives tick `tick`: nobody present, and the join data on the first tick.
kit::TickInputs TickOf(const MatchSetup& setup, std::int32_t tick) {
    kit::TickInputs inputs;
    inputs.Tick = tick;
    // The player count must not exceed the size of `Inputs`; slots beyond it keep their defaults.
    for (std::int32_t p = 0; p < setup.config->PlayerCount; ++p)
        AbsentInput(p, tick, inputs.Inputs[static_cast<std::size_t>(p)]);
    // Mirrors the `SetPlayerData` calls in `StartLocal`. If the two drifted apart, `Verify` would
    // report a difference that comes from the set-up and not from the simulation.
    if (tick == 1)
        for (std::size_t p = 0; p < setup.playerData.size(); ++p) inputs.PlayerData[p] = setup.playerData[p];
    return inputs;
}

/// A session of the match with its simulation; the simulation must outlive the session.
struct RunningMatch {
    // Declared before the session so that it is destroyed after it. Being on the heap, it keeps
    // its address when the struct is moved, and the session's reference to it stays valid.
    std::unique_ptr<TallyingSimulation> simulation;
    std::unique_ptr<kit::Session> session;

    // Throws `std::bad_cast` if the session's frame is not a `sim::Frame`.
    [[nodiscard]] sim::Frame& Verified() const { return dynamic_cast<sim::Frame&>(session->Verified()); }
    [[nodiscard]] bool Over() const { return simulation->Result().ended || session->Ended(); }
};

// Starts from the beginning by default. To resume, pass a snapshot together with the tick it was
// taken at; the two must belong together.
RunningMatch StartLocal(const sim::BakedContent& content, const MatchSetup& setup, bool record,
                        std::vector<std::uint8_t> snapshot = {}, std::int32_t initialTick = 0) {
    RunningMatch match;
    const kit::SessionConfig sessionConfig = SessionConfigOf(setup);
    match.simulation =
        std::make_unique<TallyingSimulation>(sessionConfig, setup.config, setup.simulationConfig, content);
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Local;
    start.Config = sessionConfig;
    start.MatchConfig = setup.configBytes;
    start.Record = record;
    start.Snapshot = std::move(snapshot);
    start.InitialTick = initialTick;
    start.PollInput = AbsentInput;
    match.session = std::make_unique<kit::Session>(*match.simulation, std::move(start));
    // A resumed session skips this: its snapshot was taken at tick 1 or later, after the join data
    // had gone in.
    if (initialTick == 0)
        for (std::size_t p = 0; p < setup.playerData.size(); ++p)
            if (const auto& data = setup.playerData[p])
                match.session->SetPlayerData(static_cast<std::int32_t>(p), *data);
    return match;
}

/// The far side of a session that is always late: it confirms each tick only when told to, well after the
/// session has predicted past it.
class LateChannel final : public kit::InputChannel {
public:
    // Keeps a reference, so the set-up must outlive the channel.
    explicit LateChannel(const MatchSetup& setup) : setup_(setup) {}

    /// Makes the ticks up to `tick` arrive.
    void ReleaseThrough(std::int32_t tick) {
        while (released_ < tick) pending_.push_back(TickOf(setup_, ++released_));
    }
    void Advance(std::int64_t) override {}
    void Flush() override {}
    [[nodiscard]] std::int32_t LocalPlayer() const override { return 0; }
    // Hands over the ticks in order and each one once; an empty queue means that nothing new has
    // been confirmed.
    [[nodiscard]] std::optional<kit::TickInputs> TakeConfirmedTick() override {
        if (pending_.empty()) return std::nullopt;
        kit::TickInputs tick = std::move(pending_.front());
        pending_.pop_front();
        return tick;
    }
    /// The session's clock runs this many ticks ahead of the confirmations.
    [[nodiscard]] std::optional<std::int64_t> InputClock() const override {
        // With tick 5 released, the clock reads the time of tick 13, which leaves ticks 6 to 13 to
        // be predicted.
        return kit::TickMicroseconds(released_ + Lead);
    }
    // What the session sends is dropped. The confirmed ticks come from `TickOf` alone, so the
    // random presses never become real input.
    void SendInput(std::int32_t, const kit::PlayerInput&) override {}
    void SendPlayerData(std::vector<std::uint8_t>) override {}
    void SendChecksum(std::int32_t, std::uint64_t) override {}

private:
    static constexpr std::int32_t Lead = 8;
    const MatchSetup& setup_;
    // The last tick put in the queue. It rises by one per tick, so none is skipped or queued
    // twice, and releasing an older tick does nothing.
    std::int32_t released_ = 0;
    std::deque<kit::TickInputs> pending_;
};

// The session keeps a pointer to the channel, which must outlive it. Join data is not set here
// because it arrives with the channel's tick 1.
RunningMatch StartMispredicting(const sim::BakedContent& content, const MatchSetup& setup, LateChannel& channel) {
    RunningMatch match;
    const kit::SessionConfig sessionConfig = SessionConfigOf(setup);
    match.simulation =
        std::make_unique<TallyingSimulation>(sessionConfig, setup.config, setup.simulationConfig, content);
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Multiplayer;
    start.Config = sessionConfig;
    start.MatchConfig = setup.configBytes;
    start.Channel = &channel;
    start.RollbackEveryTick = true;
    start.PollInput = WrongInput;
    match.session = std::make_unique<kit::Session>(*match.simulation, std::move(start));
    return match;
}

// Works on the serialised bytes and not on the frame's memory, so the layout in memory does not
// enter the value. `Compare` uses the frame's own checksum instead.
std::uint64_t SnapshotChecksum(sim::Frame& frame) {
    const std::vector<std::uint8_t> bytes = frame.Serialize();
    return kit::Crc64(bytes);
}

/// Names the first difference between a check run's frame and the reference frame of the same tick.
std::optional<std::string> Compare(const char* run, RunningMatch& reference, RunningMatch& check) {
    sim::Frame& a = reference.Verified();
    sim::Frame& b = check.Verified();
    // Checked first, since frames of different ticks would differ in their contents anyway and the
    // message would then point at the wrong cause.
    if (a.Number != b.Number)
        return "tick " + std::to_string(a.Number) + ": the " + run + " is at tick " + std::to_string(b.Number);
    if (a.CalculateChecksum() == b.CalculateChecksum()) return std::nullopt;
    // The search for the differing part runs only after the checksums disagree. It may find
    // nothing, hence the fallback text.
    const auto where = FirstDifference(a, b);
    return "tick " + std::to_string(a.Number) + ": the " + run + " differs in " +
           where.value_or("memory outside the game state");
}

/// Brings the mispredicting session to the reference's verified tick.
void CatchUp(RunningMatch& check, LateChannel& channel, std::int32_t tick) {
    // The release has to come first, or there would be no confirmed tick for the session to
    // verify.
    channel.ReleaseThrough(tick);
    // Each update moves the clock on by one tick. The bound of 1000 keeps a stuck session from
    // looping forever; `Compare` then reports that it is at another tick.
    for (int step = 0; check.session->VerifiedTick() < tick && step < 1000 && !check.session->Ended(); ++step)
        check.session->UpdateMicroseconds(kit::TickMicroseconds(1));
}

std::optional<std::string> Verify(const sim::BakedContent& content, const MatchSetup& setup, std::int32_t endTick) {
    RunningMatch reference = StartLocal(content, setup, false);
    // Declared before the session that points to it, so it is destroyed later.
    LateChannel channel(setup);
    RunningMatch mispredicting = StartMispredicting(content, setup, channel);
    std::optional<RunningMatch> restored;
    // For 601 ticks the snapshot is taken at tick 300 and the restored session plays 301 to 601.
    // For a single tick the middle is 0, which the loop never reaches, and no session is restored.
    const std::int32_t middle = endTick / 2;
    for (std::int32_t tick = 1; tick <= endTick; ++tick) {
        reference.session->Step();
        if (reference.session->Ended()) return "tick " + std::to_string(tick) + ": " + reference.session->Failure();
        CatchUp(mispredicting, channel, tick);
        if (auto failure = Compare("rolled-back session", reference, mispredicting)) return failure;
        // Taken only after this tick has passed the comparison above, so a later difference in the
        // restored session is not inherited from an earlier failure.
        if (tick == middle) restored = StartLocal(content, setup, false, reference.Verified().Serialize(), tick);
        // The restored session already stands at the middle tick; stepping it in the same round
        // would put it one tick ahead of the reference.
        if (restored && tick > middle) {
            restored->session->Step();
            if (auto failure = Compare("session restored from the middle", reference, *restored)) return failure;
        }
    }
    return std::nullopt;
}

// Call it after the last step and before any check run, while the log's counts still belong to
// this match alone.
void Finish(MatchReport& report, RunningMatch& match, const MatchLog& log) {
    report.tally = match.simulation->Result();
    report.ticks = match.session->VerifiedTick();
    report.errors = log.Errors();
    report.warnings = log.Warnings();
    report.fullTableWarnings = log.FullTableWarnings();
    report.firstError = log.FirstError();
    report.firstWarning = log.FirstWarning();
    report.checksum = SnapshotChecksum(match.Verified());
    report.failure = match.session->Failure();
    report.divergences = static_cast<std::int64_t>(match.session->Divergences().size());
}

} // namespace

MatchReport PlayBotMatch(const sim::BakedContent& content, const MatchSetup& setup, const BotMatchOptions& options) {
    MatchLog log(options.echoLog);
    MatchReport report;
    // Recording is on exactly when a path is given, which is what lets the write below use
    // `Recording()` without a check.
    RunningMatch match = StartLocal(content, setup, options.recordPath.has_value());
    while (!match.Over() && match.session->VerifiedTick() < options.tickLimit) match.session->Step();
    Finish(report, match, log);
    if (options.recordPath) match.session->Recording()->WriteFile(*options.recordPath);
    if (options.verify) {
        // The check runs would log the same match again. The report already holds its counts, so
        // pausing loses nothing from it.
        log.Pause(true);
        // Uses the ticks actually played and not the limit, so a match that ended early is checked
        // over the same length.
        report.verifyFailure = Verify(content, setup, report.ticks);
    }
    return report;
}

MatchReport PlayRecording(const sim::BakedContent& content, const std::string& path, bool echoLog) {
    auto replay = std::make_shared<const kit::Replay>(kit::Replay::ReadFile(path));
    // The set-up comes from the configuration stored in the recording, so the caller supplies only
    // the content.
    const MatchSetup setup = SetUpRecordedMatch(content, replay->Header.MatchConfig);
    MatchLog log(echoLog);
    MatchReport report;
    RunningMatch match;
    match.simulation =
        std::make_unique<TallyingSimulation>(replay->Header.Config, setup.config, setup.simulationConfig, content);
    // The loop below has no tick limit and ignores the mode's end: it runs until the session
    // itself reports that it has ended.
    match.session = std::make_unique<kit::Session>(*match.simulation, kit::SessionStart::ForReplay(replay));
    while (!match.session->Ended()) match.session->Step();
    Finish(report, match, log);
    return report;
}

std::string ReportLine(const MatchReport& report) {
    // Sixteen hexadecimal digits and the closing zero. A checksum of 0xab becomes
    // "00000000000000ab". It is written as a string because many JSON readers hold numbers as
    // doubles, which are exact only up to 2^53.
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(report.checksum));
    boost::json::object line;
    line["ended"] = report.tally.ended;
    line["ticks"] = report.ticks;
    line["kills"] = report.tally.kills;
    line["revives"] = report.tally.revives;
    line["plants"] = report.tally.plants;
    line["defuses"] = report.tally.defuses;
    line["errors"] = report.errors;
    line["warnings"] = report.warnings;
    line["checksum"] = checksum;
    line["fullTableWarnings"] = report.fullTableWarnings;
    line["unclaimedDeaths"] = report.tally.unclaimedDeaths;
    line["circleDeaths"] = report.tally.circleDeaths;
    line["winner"] = report.tally.winner;
    boost::json::object uses;
    for (const auto& [hero, slots] : report.tally.abilityUses)
        uses[hero] = boost::json::array{slots[0], slots[1], slots[2], slots[3]};
    line["abilityUses"] = std::move(uses);
    // The fields from here on appear only when there is something to tell, so a reader must treat
    // a missing one as empty or zero.
    if (!report.firstError.empty()) line["firstError"] = report.firstError;
    if (!report.firstWarning.empty()) line["firstWarning"] = report.firstWarning;
    if (!report.failure.empty()) line["failure"] = report.failure;
    if (report.divergences != 0) line["divergences"] = report.divergences;
    // Line breaks inside the texts are escaped, so the result stays on one line; the caller adds
    // the final break.
    return boost::json::serialize(line);
}

} // namespace skirlane_sim
