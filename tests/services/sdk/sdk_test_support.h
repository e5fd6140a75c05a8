#pragma once

#include "platform/sdk/clock.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk::test {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirlane-sdk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A clock that stands still until the test moves it.
class FixedClock final : public Clock {
public:
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{9} + std::chrono::minutes{7};
    [[nodiscard]] std::chrono::system_clock::time_point Now() const override { return now; }
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

/// Every line of a JSON-lines file, parsed; a line that is not JSON fails the parse.
inline std::vector<boost::json::object> ReadRecords(const std::filesystem::path& path) {
    std::vector<boost::json::object> records;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) records.push_back(boost::json::parse(line).as_object());
    return records;
}

} // namespace sdk::test
