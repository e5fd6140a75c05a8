// skirlane-bake: checks the authored content and bakes it into the folder that programs load.

#include "content/bake/assets/bake_error.h"
#include "content/bake/assets/content_bake.h"
#include "content/bake/audio/recipe_error.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

// The exit status is 0 for a bake that reported no errors, 1 when it reported some or threw, and 2
// for a command line that does not parse. Warnings alone leave it at 0.
int main(int argc, char** argv) {
    bake::BakeOptions options;
    bool noSounds = false;
    bool noCopy = false;
    CLI::App app{"Checks the authored content and bakes it: YAML assets and maps into assets.json (raw fixed-point "
                 "values), sound and music recipes into WAV files, and the other files copied as they are."};
    std::string content;
    std::string out;
    app.add_option("--content", content, "The authored content folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "The baked content folder to write, e.g. <build>/content")->required();
    app.add_flag("--no-sounds", noSounds, "Do not synthesise sounds and music");
    bool verbose = false;
    app.add_flag("--verbose", verbose, "Print what each map baker baked");
    app.add_flag("--no-copy", noCopy, "Do not copy templates, icons and the other files programs read as they are");
    try {
        // CLI11 derives CallForHelp from ParseError, so the help handler has to come first: the
        // other way round, --help would end as an error with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "skirlane-bake: " << error.what() << "\n";
        return 2;
    }
    options.contentDir = content;
    options.outDir = out;
    // The flags switch steps off while the options switch them on, hence the negation: --no-sounds
    // alone gives sounds = false and copyFiles = true.
    options.sounds = !noSounds;
    options.copyFiles = !noCopy;
    try {
        const auto report = bake::BakeContent(options);
        if (verbose)
            for (const auto& note : report.notes) std::cout << "skirlane-bake: " << note << "\n";
        // Findings collected in the report do not throw, so the line of counts is printed for a
        // failing bake too; the exit status tells the difference.
        for (const auto& warning : report.warnings) std::cerr << "skirlane-bake: warning: " << warning << "\n";
        for (const auto& error : report.errors) std::cerr << "skirlane-bake: error: " << error << "\n";
        std::cout << "skirlane-bake: " << report.assets << " assets, " << report.maps << " maps baked into " << out
                  << "\n";
        return report.errors.empty() ? 0 : 1;
    } catch (const bake::BakeError& error) {
        // The two specific handlers print the message as it is; the general one puts the program's
        // name in front.
        std::cerr << error.what() << "\n";
    } catch (const bake::RecipeError& error) {
        std::cerr << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "skirlane-bake: " << error.what() << "\n";
    }
    return 1;
}
