// skirlane-sim: whole matches without a window. It plays bot matches, records and replays them, checks that
// rolling back and restoring give the same frames, and plays matches between peers over a simulated network.

#include "apps/skirlane-sim/bot_match.h"
#include "apps/skirlane-sim/command_line.h"
#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/peer_match.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/session/replay.h"
#include "sim/content/baked_content.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The defaults and limits in this text are written by hand. They have to be kept in step with
// ChoiceOf, TickLimitOf and MostHeroes.
constexpr const char* Usage = R"(usage: skirlane-sim [--content DIR] COMMAND [OPTIONS]

Plays whole matches without a window, on the baked content (default: ../content next to the program).

commands:
  list                                   print "MODE MAP" for every pair the content can play
  run --mode MODE --map MAP --seed N     play a bot match and print one JSON line of what happened
      [--bots N]                         heroes in the match (default 6, at most 15)
      [--record FILE]                    record the match
      [--verify]                         also replay it rolling back every tick and from a midway snapshot
      [--minutes M]                      stop after M minutes of match time (default and most 15)
  replay FILE                            play a recording, checking every checksum it holds
  peers --mode MODE --map MAP --seed N   play through the relay logic over a simulated network
      --players N --latency MS --loss PERCENT [--bots N] [--minutes M]
  --log                                  show the simulation's log lines on standard error
  --help                                 show this text
)";

namespace fs = std::filesystem;

// Asks Linux for the path of the running program, which works even when it was started through
// PATH or a symbolic link. The error_code overload keeps a failed lookup from throwing, and
// argv[0] is used instead.
fs::path DefaultContent(const char* argv0) {
    std::error_code error;
    fs::path exe = fs::canonical("/proc/self/exe", error);
    if (error) exe = fs::absolute(argv0);
    // Dropping two path parts removes the program's name and then its directory:
    // /opt/sim/bin/skirlane-sim gives /opt/sim/content.
    return exe.parent_path().parent_path() / "content";
}

// Reads the options that `run` and `peers` share. The caller supplies the player count, because
// `run` has a fixed single slot while `peers` takes it from the command line.
skirlane_sim::MatchChoice ChoiceOf(const skirlane_sim::CommandLine& line, int players) {
    skirlane_sim::MatchChoice choice;
    choice.mode = line.Text("mode");
    choice.map = line.Text("map");
    // Number would quietly return its fallback for an absent seed, so presence is tested first.
    if (!line.Has("seed")) throw skirlane_sim::UsageError("option --seed is required");
    // The upper bound is the largest 32-bit signed value, so the cast loses nothing.
    choice.seed = static_cast<std::int32_t>(line.Number("seed", 0, 0, 2147483647));
    choice.players = players;
    // The number counts the heroes of the whole match, players included. Without --bots it grows
    // with the players: 4 players give 6 heroes, 9 players give 9. A given value below the player
    // count passes here and is refused later by SetUpMatch, except for a scenario.
    choice.heroes = static_cast<int>(line.Number("bots", std::max(6, players), 1, skirlane_sim::MostHeroes));
    return choice;
}

std::int32_t TickLimitOf(const skirlane_sim::CommandLine& line) {
    // Turns minutes into ticks, at 60 ticks to the second: 2 minutes are 7200 ticks, and the limit
    // of 15 gives 54000, which fits the cast easily.
    return static_cast<std::int32_t>(line.Number("minutes", 15, 1, 15) * 60 * 60);
}

int List(const sim::BakedContent& content, const std::vector<std::string>& words) {
    // With no options or switches allowed, a word starting with "--" is refused by the
    // constructor, and the next line refuses plain words.
    const skirlane_sim::CommandLine line(words, {}, {});
    if (!line.Operands().empty()) throw skirlane_sim::UsageError("list takes no operands");
    for (const auto& [mode, map] : skirlane_sim::PlayablePairs(content)) std::cout << mode << ' ' << map << '\n';
    return 0;
}

int Run(const sim::BakedContent& content, const std::vector<std::string>& words, bool echo) {
    const skirlane_sim::CommandLine line(words, {"mode", "map", "seed", "bots", "record", "minutes"}, {"verify"});
    if (!line.Operands().empty()) throw skirlane_sim::UsageError("unexpected word '" + line.Operands().front() + "'");
    // One player slot makes this a bot match: SetUpMatch leaves that slot without join data.
    const auto setup = skirlane_sim::SetUpMatch(content, ChoiceOf(line, 1));
    skirlane_sim::BotMatchOptions options;
    options.recordPath = line.OptionalText("record");
    options.verify = line.Has("verify");
    options.tickLimit = TickLimitOf(line);
    options.echoLog = echo;
    const auto report = skirlane_sim::PlayBotMatch(content, setup, options);
    // The report is printed and flushed before the failure checks, so a script still gets its JSON
    // line when the exit code is 1.
    std::cout << skirlane_sim::ReportLine(report) << '\n' << std::flush;
    // A stopped simulation is reported ahead of a verify failure; if both are set, just the first
    // message appears.
    if (!report.failure.empty()) {
        std::cerr << "skirlane-sim: the simulation stopped: " << report.failure << '\n';
        return 1;
    }
    if (report.verifyFailure) {
        std::cerr << "skirlane-sim: verify: " << *report.verifyFailure << '\n';
        return 1;
    }
    return 0;
}

int Replay(const sim::BakedContent& content, const std::vector<std::string>& words, bool echo) {
    const skirlane_sim::CommandLine line(words, {}, {});
    if (line.Operands().size() != 1) throw skirlane_sim::UsageError("replay takes one recording");
    const std::string& path = line.Operands().front();
    try {
        const auto report = skirlane_sim::PlayRecording(content, path, echo);
        std::cout << skirlane_sim::ReportLine(report) << '\n' << std::flush;
        // A recording that plays to its end but gives other checksums is a failure of the run,
        // told apart from a damaged file by its message, though both exit with 1.
        if (report.divergences != 0) {
            std::cerr << "skirlane-sim: " << path << ": " << report.divergences
                      << " checksums differ from the recording\n";
            return 1;
        }
        return 0;
    } catch (const kit::ReplayError& error) {
        std::cerr << "skirlane-sim: " << path << ": damaged recording: " << error.what() << '\n';
        return 1;
    }
}

int Peers(const sim::BakedContent& content, const std::vector<std::string>& words, bool echo) {
    const skirlane_sim::CommandLine line(words,
                                         {"mode", "map", "seed", "players", "latency", "loss", "bots", "minutes"}, {});
    if (!line.Operands().empty()) throw skirlane_sim::UsageError("unexpected word '" + line.Operands().front() + "'");
    // These three have no sensible default, and the fallbacks passed to Number below would hide
    // that they were left out.
    if (!line.Has("players")) throw skirlane_sim::UsageError("option --players is required");
    if (!line.Has("latency")) throw skirlane_sim::UsageError("option --latency is required");
    if (!line.Has("loss")) throw skirlane_sim::UsageError("option --loss is required");
    // The upper limit of 12 stays below MostHeroes, so the default hero count in ChoiceOf fits for
    // any accepted number of players.
    const int players = static_cast<int>(line.Number("players", 2, 1, 12));
    const auto setup = skirlane_sim::SetUpMatch(content, ChoiceOf(line, players));
    skirlane_sim::PeerMatchOptions options;
    options.latencyMilliseconds = static_cast<std::int32_t>(line.Number("latency", 0, 0, 2000));
    options.lossPercent = static_cast<std::int32_t>(line.Number("loss", 0, 0, 90));
    options.tickLimit = TickLimitOf(line);
    options.echoLog = echo;
    options.keepTraffic = true;
    const auto report = skirlane_sim::PlayPeerMatch(content, setup, options);
    std::cout << skirlane_sim::ReportLine(report) << '\n' << std::flush;
    // The exit code depends on desyncs alone; other results are found in the report line.
    return report.desyncs == 0 ? 0 : 1;
}

int Main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    fs::path contentDir = DefaultContent(argv[0]);
    bool echo = false;
    std::vector<std::string> rest;
    // Takes the program-wide options out wherever they stand, so "run --log --mode X" works. They
    // must not reach a command's CommandLine, which would refuse them as unknown.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--help" || words[i] == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (words[i] == "--log") {
            echo = true;
        } else if (words[i] == "--content") {
            if (i + 1 >= words.size()) throw skirlane_sim::UsageError("option --content needs a value");
            // Stepping over the value keeps the directory from being read as the command.
            contentDir = words[++i];
        } else {
            rest.push_back(words[i]);
        }
    }
    if (rest.empty()) throw skirlane_sim::UsageError("no command given (try --help)");
    // The command has to come before its own options: "--seed 1 run" is refused as the unknown
    // command '--seed'.
    const std::string command = rest.front();
    rest.erase(rest.begin());
    // Checked before loading, so a mistyped command fails at once instead of after reading the
    // content.
    if (command != "list" && command != "run" && command != "replay" && command != "peers")
        throw skirlane_sim::UsageError("unknown command '" + command + "'");
    // Held here until the command returns, because match setups refer to its assets through raw
    // pointers.
    const sim::BakedContent content = sim::LoadBakedContent(contentDir);
    content.Registry().Activate();
    // Has to run after loading, since it skips names the content already holds, and before a
    // command starts a match that looks up views.
    skirlane_sim::AddViewStandIns(content, contentDir);
    if (command == "list") return List(content, rest);
    if (command == "run") return Run(content, rest, echo);
    if (command == "replay") return Replay(content, rest, echo);
    return Peers(content, rest, echo);
}

} // namespace

// Turns outcomes into exit codes: 2 for a command line that cannot be understood, 1 for other
// failures. UsageError is itself a std::exception, so its handler must stand before the general
// one. An unknown mode or map arrives as std::invalid_argument and thus exits with 1.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const skirlane_sim::UsageError& error) {
        std::cerr << "skirlane-sim: " << error.what() << '\n';
        return 2;
    } catch (const kit::FieldError& error) {
        std::cerr << "skirlane-sim: bad content: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "skirlane-sim: " << error.what() << '\n';
        return 1;
    }
}
