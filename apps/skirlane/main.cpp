/*
 * Reads the command line into one Options value and picks one of three paths: the hero stage for
 * --pose, an offline match for --local, and the menus otherwise. All options sit on one parser, so
 * those of a path not taken are still accepted. When both --pose and --local are given, --pose
 * wins.
 */
#include "apps/skirlane/device_orientation.h"
#include "apps/skirlane/hero_pose.h"
#include "apps/skirlane/local_match.h"
#include "apps/skirlane/menus.h"
#include "platform/engine/app_options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace {

/// Everything the command line chose.
struct Options {
    engine::AppOptions app;
    // Its presence picks the match path, and main copies its text into match.mode.
    std::optional<std::string> local;
    client::LocalMatchOptions match;
    // Shared by all three paths; main copies it into the menus' options.
    std::optional<std::filesystem::path> content;
    MenusOptions menus;
    std::optional<std::string> pose;
};

/// The options of the local match path; the menus path adds its own beside them.
void AddLocalMatchOptions(CLI::App& cli, Options& options) {
    // The parser takes any text as the mode; the list is help text only.
    cli.add_option("--local", options.local,
                   "Start an offline match of MODE: deathmatch, team-deathmatch, last-man-standing, "
                   "last-team-standing, bomb-defusal, singleplayer, or a scenario: clear-the-yard, hold-the-lamp, "
                   "topple-the-captain")
        ->type_name("MODE");
    cli.add_option("--map", options.match.map, "The arena of the local match")->type_name("MAP");
    cli.add_option("--hero", options.match.hero, "The hero to play")->type_name("NAME");
    // The parser rejects --bots 15. It lets 0 through, which RunLocalMatch then refuses for the
    // modes played against bots.
    cli.add_option("--bots", options.match.bots, "Bots in the local match")->check(CLI::Range(0, 14));
    cli.add_flag("--phone", options.match.phone, "Touch controls, with the mouse as a finger");
    cli.add_option("--content", options.content, "Folder of the baked content")->type_name("DIR");
    cli.add_option("--pose", options.pose, "Development stage: show the bare model of hero NAME in the menus' look")
        ->type_name("NAME");
}

/// The options of the menus path.
void AddMenusOptions(CLI::App& cli, Options& options) {
    cli.add_option("--server", options.menus.server, "The game server to play on (default: this machine)")
        ->type_name("HOST[:PORT]");
    cli.add_flag("--verbose", options.menus.verbose, "Keep the log on");
    cli.add_option("--push-message", options.menus.pushMessage, "Open the game from this push message")
        ->type_name("JSON");
    cli.add_flag("--rewards-tester", options.menus.rewardsTester,
                 "Development stage: the rewards screen with made-up gains opens over the lobby");
    // A name without dashes makes this a positional argument, so the link is given bare on the
    // command line.
    cli.add_option("link", options.menus.link, "Open the game from this skirlane:// link")->type_name("LINK");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skirlane, a team battle game"};
    Options options;
    engine::AddAppOptions(cli, options.app);
    AddLocalMatchOptions(cli, options);
    AddMenusOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also reports --help by throwing; exit() prints the text and gives 0 for help,
        // nonzero for real errors.
        return cli.exit(error);
    }
    // Two fields hold the phone choice, and these two lines make them agree: app false with match
    // true leaves both true.
    options.app.phone = options.app.phone || options.match.phone;
    options.match.phone = options.app.phone;
    // Set before any path starts, so the source is in place whichever one runs.
    UseDeviceOrientation();
    if (options.pose) return RunHeroPose(options.app, *options.pose, options.content);
    if (!options.local) {
        options.menus.content = options.content;
        options.menus.sourceContent = SKIRLANE_AUTHORED_CONTENT;
        return RunMenus(options.app, options.menus);
    }
    options.match.mode = *options.local;
    return RunLocalMatch(options.app, options.match, options.content);
}
