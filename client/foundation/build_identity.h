#pragma once

#include <optional>
#include <string>
#include <vector>

namespace client {

/// The build flavour, fixed when the build is made (the build option SKIRLANE_FLAVOUR).
class BuildInfo {
public:
    static constexpr bool Production = SKIRLANE_PRODUCTION != 0;

    /// "prod" for production builds, "dev" for development builds.
    static const char* GetBuildString() { return Production ? "prod" : "dev"; }
    static constexpr bool IsProdBuild() { return Production; }
    /// Development builds are one-off builds for the team.
    static constexpr bool IsOneOffBuild() { return !Production; }
    static constexpr bool IsPlaytestBuild() { return false; }
    static constexpr bool IsProdBuildSEA() { return false; }
    /// The desktop builds run on neither phone system.
    static constexpr bool IsAndroid() { return false; }
    static constexpr bool IsiOS() { return false; }
};

/// The build id: the first 8 hexadecimal characters of the source revision, which the build writes into the
/// text resource "Build id".
class BuildId {
public:
    static constexpr const char* resourcePath = "Build id";

    /// The resource's text, read on the first call and kept; a missing resource is an error on every call.
    static std::string GetBuildId();
    /// The id of the revision checked out in the current folder; fails when the revision tool does.
    static std::string Compute();
    /// Runs `program` with `arguments`, without a shell and without a window, and gives its exit code; both
    /// output streams are read to the end and handed back.
    static int Run(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                   std::string& errors);
    static int Run(const std::string& program, const std::vector<std::string>& arguments);
    static std::string GitPath() { return "git"; }

private:
    static std::optional<std::string> gotten_;
};

} // namespace client
