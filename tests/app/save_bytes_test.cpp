// Output files are written whole or not at all, never over their input.
#include "app/save_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyrolane {
namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(SaveBytes, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const std::string target = dir.Write("out.gif", "old contents, longer than the new");
    ASSERT_TRUE(SaveBytes(target, Bytes("GIF89a")).Ok());
    EXPECT_EQ(Read(target), "GIF89a");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

TEST(SaveBytes, RefusesTheInputAndReportsWhatFailed) {
    testing::TempDir dir;
    const std::string model = dir.Write("куб.txt", "8 0 6\n");
    std::filesystem::create_hard_link(model, dir.Path() / "link.txt");
    for (const std::string& target : {model, (dir.Path() / "link.txt").string()}) {
        const SaveResult result = SaveBytes(target, Bytes("GIF89a"), model);
        EXPECT_EQ(result.Failure, SaveFailure::SameAsInput) << target;
        EXPECT_EQ(SaveFailureText(target, result), "cannot write '" + target + "': it is the input file");
    }
    EXPECT_EQ(Read(model), "8 0 6\n");
    const std::string nowhere = (dir.Path() / "no such folder" / "out.gif").string();
    const SaveResult missing = SaveBytes(nowhere, Bytes("x"));
    EXPECT_EQ(missing.Failure, SaveFailure::CannotCreate);
    EXPECT_EQ(SaveFailureText(nowhere, missing),
              "cannot write '" + nowhere + "': No such file or directory");
    // A folder cannot be replaced by a file; the temporary file goes again.
    std::filesystem::create_directory(dir.Path() / "folder");
    EXPECT_EQ(SaveBytes((dir.Path() / "folder").string(), Bytes("x")).Failure,
              SaveFailure::CannotReplace);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

} // namespace
} // namespace kyrolane
