#include "cli_run.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace kyrolane::testing {

namespace {

CliRun Shell(const std::string& command, const std::string& redirect) {
    CliRun run;
    FILE* pipe = ::popen((command + redirect).c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace

std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

CliRun Cli(const std::vector<std::string>& args, const std::string& folder,
           const std::string& redirect) {
    std::string command = "cd " + Quote(folder) + " && " + Quote(KYROLANE_CLI);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command += " " + redirect;
    return Shell(command, "");
}

CliRun Shell(const std::string& command) {
    return Shell(command, " 2>&1");
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace kyrolane::testing
