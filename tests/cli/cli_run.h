#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kyrolane::testing {

struct CliRun {
    int status = -1;
    std::string out;
};

// Runs kyrolane-cli with `args` (each quoted for the shell) in `folder`. `redirect` is
// the shell's redirection of its streams: by default standard error joins the output.
CliRun Cli(const std::vector<std::string>& args, const std::string& folder = ".",
           const std::string& redirect = "2>&1");

// Runs a shell command; its standard error joins the output.
CliRun Shell(const std::string& command);

// A file's bytes, empty where it cannot be read.
std::string Contents(const std::filesystem::path& path);

// `s` quoted for the shell.
std::string Quote(const std::string& s);

} // namespace kyrolane::testing
