/*
 * Bakes the YAML files of one folder into a single JSON text and writes it out; a failed bake or
 * write ends with a message on stderr and exit code 1.
 */
#include "content/bake/catalogue/catalogue_baker.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Bakes the shared progression catalogue from the authored YAML files"};
    std::filesystem::path source, output;
    app.add_option("--source", source, "Folder of the authored progression files")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", output, "The catalogue JSON file to write")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        const std::string json = bake::BakeCatalogue(bake::CatalogueSources(source));
        std::filesystem::create_directories(output.parent_path());
        // The text goes to a file beside the target and replaces it by rename, so the target never
        // holds half a catalogue.
        const std::filesystem::path partial = output.string() + ".partial";
        {
            // The inner scope closes the stream before the rename.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << json << "\n";
            if (!out) throw std::runtime_error("cannot write " + partial.string());
        }
        std::filesystem::rename(partial, output);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "skirlane-bake-catalogue: " << error.what() << "\n";
        return 1;
    }
}
