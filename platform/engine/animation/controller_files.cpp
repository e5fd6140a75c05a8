/*
 * Loads animation controllers from a content folder. The JSON files are gathered and sorted first,
 * then each is parsed, turned into a `Controller` record and registered before the next is read,
 * so the files ahead of a failing one have already been added when its error is thrown.
 */
#include "platform/engine/animation/controller_files.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/data/field_table.h"
#include "platform/kit/fields/field_context.h"

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

boost::json::value ReadJson(const std::filesystem::path& path, const std::string& file) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw kit::FieldError(file, "", "cannot read the file");
    std::stringstream text;
    text << stream.rdbuf();
    boost::system::error_code error;
    // The overload with an error code does not throw on bad syntax, which lets the failure be
    // raised as a `FieldError` naming the file.
    boost::json::value parsed = boost::json::parse(text.str(), error);
    if (error) throw kit::FieldError(file, "", "not JSON: " + error.message());
    return parsed;
}

} // namespace

std::vector<std::string> AddControllerFiles(const std::filesystem::path& content, std::string_view folder) {
    const std::filesystem::path root = content / std::string(folder);
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(root)) return {};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the order of registration
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, content).generic_string();
        std::string name = std::filesystem::relative(path, root).replace_extension().generic_string();
        AnimatorControllers::Add(name,
                                 std::make_shared<Controller>(ReadRecord<Controller>(ReadJson(path, file), file)));
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace engine
