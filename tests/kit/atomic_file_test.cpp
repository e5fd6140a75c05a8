/*
 * Tests replacing a file as a whole with a given mode, and reading one back under a size limit,
 * each in a temporary folder of its own. A missing file reads as no value, but a symbolic link or
 * a file over the limit throws, as does a write into a folder that does not exist.
 */
#include "platform/kit/atomic_file.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

using namespace kit;

using kittest::ReadText;
using kittest::TempFolder;
using kittest::WriteText;

TEST(AtomicFile, ReplacesWholeWithTheAskedMode) {
    const TempFolder folder;
    const auto path = folder.Path() / "secret";
    // The umask belongs to the whole process, so it is cleared for the first write only and put
    // back at once.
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
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_THROW(ReadSmallFile(folder.Path() / "large", 99), std::runtime_error);
    EXPECT_EQ(ReadSmallFile(folder.Path() / "large", 100), std::string(100, 'a'));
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
