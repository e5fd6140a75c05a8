#include "platform/kit/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

using namespace kit;

namespace {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirlane-kit-XXXXXX").string();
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

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

} // namespace

TEST(AtomicFile, ReplacesWholeWithTheAskedMode) {
    const TempFolder folder;
    const auto path = folder.Path() / "secret";
    const mode_t oldMask = ::umask(0);
    WriteFileAtomically(path, "first", 0600);
    ::umask(oldMask);
    WriteFileAtomically(path, "second", 0600);
    EXPECT_EQ(ReadText(path), "second");
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(AtomicFile, ReadingRefusesLinksAndLargeFilesAndReportsAbsence) {
    const TempFolder folder;
    EXPECT_EQ(ReadSmallFile(folder.Path() / "missing"), std::nullopt);
    WriteText(folder.Path() / "large", std::string(100, 'a'));
    EXPECT_THROW(ReadSmallFile(folder.Path() / "large", 99), std::runtime_error);
    EXPECT_EQ(ReadSmallFile(folder.Path() / "large", 100)->size(), 100u);
    std::filesystem::create_symlink(folder.Path() / "large", folder.Path() / "link");
    EXPECT_THROW(ReadSmallFile(folder.Path() / "link"), std::runtime_error);
}

TEST(AtomicFile, KeepsTheOwnerOnlyModeUnlessAskedOtherwise) {
    const TempFolder folder;
    const auto path = folder.Path() / "preferences";
    WriteFileAtomically(path, "{}");
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(AtomicFile, ThrowsWhenTheFolderIsMissing) {
    const TempFolder folder;
    EXPECT_THROW(WriteFileAtomically(folder.Path() / "missing" / "file", "x"), std::system_error);
}
