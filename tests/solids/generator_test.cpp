#include "solid_table.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace kyrolane {
namespace {

std::filesystem::path Utf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

std::set<std::string> ExpectedNames() {
    std::set<std::string> names;
    for (const SolidCase& c : SolidCases()) {
        names.insert(c.Name + ".txt");
    }
    return names;
}

// The committed model files are the generator's output: rebuilding them from the
// geometry gives the same bytes, so data and generator never drift apart.
TEST(SolidGenerator, WritesExactlyTheCommittedFiles) {
    const testing::TempDir dir;
    const std::string command = std::string("\"") + KYROLANE_SOLIDGEN + "\" -o \"" +
                                dir.Path().string() + "\" > \"" +
                                (dir.Path() / "summary.log").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove(dir.Path() / "summary.log");

    const std::filesystem::path committed(KYROLANE_SOLIDS_DIR);
    EXPECT_EQ(FileNames(dir.Path()), ExpectedNames());
    EXPECT_EQ(FileNames(committed), ExpectedNames());
    for (const std::string& name : ExpectedNames()) {
        EXPECT_TRUE(Contents(dir.Path() / Utf8(name)) == Contents(committed / Utf8(name)))
            << name << " differs from the generator's output; rebuild the target "
            << "kyrolane-update-solids and commit solids/";
    }
}

} // namespace
} // namespace kyrolane
