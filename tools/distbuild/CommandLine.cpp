#include "tools/distbuild/CommandLine.h"

#include <charconv>
#include <map>
#include <optional>

namespace distbuild {

const char* const kUsageLine = "usage: distbuild [OPTIONS] --setup SETUP_EXE --version-catalog VERSION PAYLOAD_DIR "
                               "OUT_DIR";

const char* const kHelpText = R"(Checks a payload folder and builds from it the distribution folder a vendor ships:
  OUT_DIR/setup.exe       the setup program (SETUP_EXE)
  OUT_DIR/version         the setup catalog (VERSION)
  OUT_DIR/logo/logo.bmp   the logo (--logo), when given
  OUT_DIR/data/data.rar   PAYLOAD_DIR packed below the top folder "data"
and nothing else. Before anything is written, every problem found is
reported as FILE:LINE: error: ... or FILE:LINE: warning: ...; an error
means nothing is written.

Inputs:
  --setup FILE              setup.exe, the program of the distribution
  --version-catalog FILE    the catalog "version" shown before unpacking
  --logo FILE               logo/logo.bmp (optional)

Output:
  -5, --rar5                write RAR 5.0 instead of RAR 4 (the default)
  --compress                write RAR 5.0, solid and compressed (else stored)
  -n, --check               check only: write nothing
  -W, --warnings-are-errors treat every warning as an error
  An existing OUT_DIR is replaced only when it holds a distribution and
  nothing else.

Signing (Authenticode, by osslsigncode; unsigned unless asked):
  --sign-pkcs12 FILE        certificate and key as PKCS#12, or:
  --sign-cert FILE          the certificate (chain), PEM, with
  --sign-key FILE           its private key, PEM
  --sign-password-file FILE the password of the PKCS#12 file or key, or:
  --sign-password-env NAME  the environment variable holding it
  --sign-timestamp URL      RFC 3161 timestamp server (optional)
  --sign-description TEXT   program name shown by Windows (optional)
  setup.exe and every uninstall.exe of the payload are signed in a staged
  copy; the payload folder itself is never changed. There is no option for
  the password itself: a command line is visible to every user.

Checks:
  - the file lists dvr/file and lumaris/file: every line a file of the
    payload (letter case ignored, as Windows does), no name the setup program
    skips, and the files the shortcuts and the uninstaller need;
  - lumaris/<language>/Lumaris.exe and orvanta/<language>/orvanta.ocx,
    orvanta.exe, index.htm for English, Portuguese, Simplified Chinese and
    Traditional Chinese;
  - driver/VID1204.inf: an INF with a setup class, a device with the card's
    hardware id, and the driver files and catalog it names beside it;
  - the catalogs VERSION and PAYLOAD_DIR/info: every key the programs read in
    every language section (missing keys, keys the programs do not read and
    texts longer than their buffer are warnings: the English default shows,
    a long text is cut);
  - the logo: a BMP Windows loads from a file;
  - every name: no device name (CON, NUL, COM1...), no character Windows
    forbids, no link, no two names that differ only in letter case, no path
    too long for Windows.

Path budget assumed by the length checks (Windows makes no path of 260
characters or more here):
  - the work folder the payload is unpacked into: the user's temporary folder
    and SETUP\, assumed C:\Users\<20 characters>\AppData\Local\Temp\SETUP\
    (55 characters): a longer path is an error;
  - the install folder the user chooses: assumed up to 64 characters; a listed
    file that does not fit below it is a warning.

Reproducible output: the archive's entries are sorted and all carry one time,
SOURCE_DATE_EPOCH when set (rounded down to even seconds, 1980 to 2107), else
2025-04-14 11:32:00 UTC; no owner, permission or attribute of the build host
goes in. The same payload gives the same data.rar in any folder, on any host.

Exit status:
  0  the distribution was written (or, with --check, no error was found)
  1  the inputs have problems: nothing was written
  2  wrong command line, or an OUT_DIR that may not be replaced
  3  the checks passed but writing or signing failed
)";

namespace {

struct Parsed {
    Options options;
    SigningOptions signing;
    bool signingAsked = false;
    std::vector<std::string> operands;
};

// Options that take a value, and where it goes.
using Setter = void (*)(Parsed&, const std::string&);

const std::map<std::string, Setter>& ValueOptions()
{
    static const std::map<std::string, Setter> options = {
        {"--setup", [](Parsed& p, const std::string& v) { p.options.setup = v; }},
        {"--version-catalog", [](Parsed& p, const std::string& v) { p.options.versionCatalog = v; }},
        {"--logo", [](Parsed& p, const std::string& v) { p.options.logo = v; }},
        {"--sign-pkcs12", [](Parsed& p, const std::string& v) { p.signing.pkcs12 = v; }},
        {"--sign-cert", [](Parsed& p, const std::string& v) { p.signing.certificate = v; }},
        {"--sign-key", [](Parsed& p, const std::string& v) { p.signing.key = v; }},
        {"--sign-password-file", [](Parsed& p, const std::string& v) { p.signing.passwordFile = v; }},
        {"--sign-password-env", [](Parsed& p, const std::string& v) { p.signing.passwordVariable = v; }},
        {"--sign-timestamp", [](Parsed& p, const std::string& v) { p.signing.timestampUrl = v; }},
        {"--sign-description", [](Parsed& p, const std::string& v) { p.signing.description = v; }},
    };
    return options;
}

std::optional<UsageError> CheckSigning(const Parsed& parsed)
{
    const SigningOptions& s = parsed.signing;
    const bool pem = !s.certificate.empty() || !s.key.empty();
    const bool anySigningOption = !s.pkcs12.empty() || pem || !s.passwordFile.empty() || !s.passwordVariable.empty() ||
                                  !s.timestampUrl.empty() || !s.description.empty();
    if (!anySigningOption) {
        return std::nullopt;
    }
    if (s.pkcs12.empty() && !pem) {
        return UsageError{"signing options need --sign-pkcs12, or --sign-cert with --sign-key"};
    }
    if (!s.pkcs12.empty() && pem) {
        return UsageError{"--sign-pkcs12 and --sign-cert/--sign-key exclude each other"};
    }
    if (pem && (s.certificate.empty() || s.key.empty())) {
        return UsageError{"--sign-cert and --sign-key go together"};
    }
    if (!s.passwordFile.empty() && !s.passwordVariable.empty()) {
        return UsageError{"--sign-password-file and --sign-password-env exclude each other"};
    }
    return std::nullopt;
}

std::optional<UsageError> ApplyEpoch(Options& options, const char* epoch)
{
    if (epoch == nullptr) {
        return std::nullopt;
    }
    const std::string text(epoch);
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return UsageError{"SOURCE_DATE_EPOCH=" + text + " is not a whole number of seconds"};
    }
    const auto dosTime = DosTimeOfUnix(seconds);
    if (!dosTime) {
        return UsageError{"SOURCE_DATE_EPOCH=" + text + " lies outside 1980 to 2107, which the archive can hold"};
    }
    options.dosTime = *dosTime;
    if (options.signing) {
        options.signing->time = seconds;
    }
    return std::nullopt;
}

} // namespace

std::variant<Options, HelpRequest, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                                const char* environmentEpoch)
{
    Parsed parsed;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (operandsOnly || arg == "-" || !arg.starts_with("-")) {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "-h" || arg == "--help") {
            return HelpRequest{};
        } else if (arg == "-5" || arg == "--rar5") {
            // --compress already implies RAR 5.
            if (parsed.options.format != rarpack::Format::Rar5Compressed) {
                parsed.options.format = rarpack::Format::Rar5;
            }
        } else if (arg == "--compress") {
            parsed.options.format = rarpack::Format::Rar5Compressed;
        } else if (arg == "-n" || arg == "--check") {
            parsed.options.checkOnly = true;
        } else if (arg == "-W" || arg == "--warnings-are-errors") {
            parsed.options.warningsAreErrors = true;
        } else if (arg == "--version" || arg.starts_with("--version=")) {
            return UsageError{"unknown option --version (the setup catalog is --version-catalog FILE)"};
        } else {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const auto option = ValueOptions().find(name);
            if (option == ValueOptions().end()) {
                return UsageError{"unknown option " + name};
            }
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return UsageError{name + " needs a value"};
            }
            if (value.empty()) {
                return UsageError{name + " needs a value"};
            }
            option->second(parsed, value);
        }
    }
    if (parsed.options.setup.empty()) {
        return UsageError{"--setup SETUP_EXE is required"};
    }
    if (parsed.options.versionCatalog.empty()) {
        return UsageError{"--version-catalog VERSION is required"};
    }
    if (parsed.operands.size() != 2) {
        return UsageError{"expected PAYLOAD_DIR and OUT_DIR, got " + std::to_string(parsed.operands.size()) +
                          " operand" + (parsed.operands.size() == 1 ? "" : "s")};
    }
    if (auto problem = CheckSigning(parsed)) {
        return *problem;
    }
    Options options = parsed.options;
    if (!parsed.signing.pkcs12.empty() || !parsed.signing.certificate.empty()) {
        options.signing = parsed.signing;
    }
    options.payload = parsed.operands[0];
    // "out/" names the folder "out": its name is what the scratch folder beside it is called after.
    options.out = std::filesystem::path(parsed.operands[1]).lexically_normal();
    if (options.out.filename().empty()) {
        options.out = options.out.parent_path();
    }
    if (options.out.empty() || options.out == "." || options.out == ".." || options.out == "/") {
        return UsageError{"OUT_DIR must name a folder of its own, not " + parsed.operands[1]};
    }
    if (auto problem = ApplyEpoch(options, environmentEpoch)) {
        return *problem;
    }
    return options;
}

} // namespace distbuild
