#pragma once
// Authenticode signatures by Debian's osslsigncode, run as a child process
// (no shell). The key's password never appears on a command line, where every
// user of the machine could read it: it comes from a file or an environment
// variable and reaches osslsigncode through a file only it and we can read.

#include <filesystem>
#include <optional>
#include <string>

namespace distbuild {

struct SigningOptions {
    // Either a PKCS#12 bundle, or a PEM certificate (chain) with its PEM key.
    std::filesystem::path pkcs12;
    std::filesystem::path certificate;
    std::filesystem::path key;
    // The password of the bundle or key, if it has one: a file holding it, or
    // the name of an environment variable.
    std::filesystem::path passwordFile;
    std::string passwordVariable;
    // An RFC 3161 timestamp server; empty: no timestamp.
    std::string timestampUrl;
    // Shown by Windows in the consent prompt ("Program name").
    std::string description;
    // The signing time recorded in the signature (Unix seconds); nothing: now.
    std::optional<long long> time;
};

// Signs the PE file `file` in place; `scratch` is a private folder for the
// intermediate files. Nothing on success, else what went wrong (with
// osslsigncode's own words).
std::optional<std::string> SignFile(const SigningOptions& options, const std::filesystem::path& file,
                                    const std::filesystem::path& scratch);

} // namespace distbuild
