#include "tools/distbuild/Signing.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace distbuild {

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;    // exit status; -1 when it did not run or was killed
    std::string output; // its stdout and stderr together
    int spawnError = 0;
};

// Runs `program` (found on PATH) with `args`, its output collected.
Outcome Run(const std::string& program, const std::vector<std::string>& args)
{
    Outcome outcome;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        outcome.spawnError = errno;
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        outcome.spawnError = spawned;
        return outcome;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count > 0) {
            outcome.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The password from the environment, in a file of mode 0600 in the private
// scratch folder.
std::optional<std::string> WritePasswordFile(const std::string& variable, const fs::path& path)
{
    const char* password = std::getenv(variable.c_str());
    if (password == nullptr) {
        return "the environment variable " + variable + " (the key's password) is not set";
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    const std::size_t length = std::strlen(password);
    const bool written = ::write(fd, password, length) == static_cast<ssize_t>(length);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        return "cannot write " + path.string();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SignFile(const SigningOptions& options, const fs::path& file, const fs::path& scratch)
{
    std::vector<std::string> args{"sign", "-h", "sha256"};
    if (!options.pkcs12.empty()) {
        args.insert(args.end(), {"-pkcs12", options.pkcs12.string()});
    } else {
        args.insert(args.end(), {"-certs", options.certificate.string(), "-key", options.key.string()});
    }
    fs::path passwordFile = options.passwordFile;
    if (!options.passwordVariable.empty()) {
        passwordFile = scratch / "password";
        std::error_code ignored;
        fs::remove(passwordFile, ignored);
        if (auto problem = WritePasswordFile(options.passwordVariable, passwordFile)) {
            return problem;
        }
    }
    if (!passwordFile.empty()) {
        args.insert(args.end(), {"-readpass", passwordFile.string()});
    }
    if (!options.description.empty()) {
        args.insert(args.end(), {"-n", options.description});
    }
    if (!options.timestampUrl.empty()) {
        args.insert(args.end(), {"-ts", options.timestampUrl});
    } else if (options.time) {
        args.insert(args.end(), {"-time", std::to_string(*options.time)});
    }
    const fs::path signedFile = scratch / "signed.exe";
    std::error_code ignored;
    fs::remove(signedFile, ignored);
    args.insert(args.end(), {"-in", file.string(), "-out", signedFile.string()});
    const Outcome outcome = Run("osslsigncode", args);
    if (!options.passwordVariable.empty()) {
        fs::remove(passwordFile, ignored);
    }
    if (outcome.spawnError == ENOENT) {
        return "osslsigncode is not installed (Debian: apt-get install osslsigncode)";
    }
    if (outcome.spawnError != 0) {
        return std::string("cannot start osslsigncode: ") + std::strerror(outcome.spawnError);
    }
    if (outcome.status != 0) {
        std::string output = outcome.output;
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
            output.pop_back();
        }
        return "osslsigncode failed (exit status " + std::to_string(outcome.status) + "):\n" + output;
    }
    std::error_code renamed;
    fs::rename(signedFile, file, renamed);
    if (renamed) {
        return "cannot replace " + file.string() + " with its signed copy: " + renamed.message();
    }
    return std::nullopt;
}

} // namespace distbuild
