/*
 * Turns the arguments into one checked Options value, or into a request for help or the version,
 * or a usage error. ParseCommandLine first walks the arguments from left to right and collects raw
 * values in a Parsed, then runs the checks that need the whole line, since options may come in any
 * order. Those checks have an order of their own: CheckSources fixes the number of operands before
 * any is indexed, and the signing options are copied into Options before ApplyEpoch sets their
 * time.
 */
#include "tools/distbuild/CommandLine.h"

#include <archive.h>

#include <charconv>
#include <map>
#include <optional>

namespace distbuild {

const char* const kUsageLine =
    "usage: distbuild [OPTIONS] --setup SETUP_EXE --version-catalog VERSION PAYLOAD_DIR "
    "OUT_DIR\n"
    "       distbuild [OPTIONS] --setup SETUP_EXE --version-catalog VERSION --archive DATA_RAR "
    "OUT_DIR";

// ARCHIVE_VERSION_ONLY_STRING is a macro of the libarchive header, so it names the version
// distbuild was compiled against, not one found at run time.
const char* const kVersionText =
    "distbuild 1.1 (DVR install suite)\n"
    "writes RAR 4 and RAR 5; reads archives with libarchive " ARCHIVE_VERSION_ONLY_STRING "\n";

// Written by hand and tied to no table: an option added to ValueOptions, or a change to
// kWarningNames, kListCodePages or the operand rules, has to be repeated here. As a raw string it
// ends at the first closing parenthesis followed directly by a double quote, so the text cannot
// hold that pair.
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
  --archive FILE            a data.rar made elsewhere (any RAR tool, RAR 4 or
                            5, stored, compressed or solid) instead of
                            PAYLOAD_DIR: every entry is read through the
                            setup program's libarchive (names, sizes, CRCs),
                            the payload inside it gets every check below, and
                            the archive goes into the distribution unchanged.
                            The uninstallers inside it are not signed by
                            distbuild: signing them is then the vendor's.
  --uninstaller FILE        the built uninstall.exe: put into the payload's
                            product folders dvr/ and lumaris/ (in a staged
                            copy; the payload folder itself is never changed)
  --list-code-page CP       the code page of file lists without a byte-order
                            mark: 1252 (the default), 936 or 950

Windows:
  --arch x64|x86            the processor the distribution is for (default
                            x64): SETUP_EXE and the payload's uninstallers
                            must be programs for it (PE32+ for x64, PE32 for
                            x86), and the card driver's INF must name a models
                            section that Windows on it reads (NTamd64; NTx86
                            or undecorated)

Output:
  -5, --rar5                write RAR 5.0 instead of RAR 4 (the default)
  --compress                write RAR 5.0, solid and compressed (else stored)
  -n, --check               check only: write nothing
  -W, --warnings-are-errors treat every warning as an error
  -Wno-NAME                 leave out the warnings named NAME (each warning
                            shows its name, as [-Wlist-duplicate]); -WNAME
                            shows them again
  --version                 print distbuild's version and end
  On a terminal, a pack that takes longer than a second shows its progress.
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
    skips, text of its encoding, and the files the shortcuts and the
    uninstaller need; a line that will not install is an error;
  - lumaris/<language>/Lumaris.exe and orvanta/<language>/orvanta.ocx,
    orvanta.exe, index.htm for English, Portuguese, Simplified Chinese and
    Traditional Chinese;
  - driver/VID1204.inf: an INF with a setup class, a device with the card's
    hardware id, and the driver files and catalog it names beside it;
  - the catalogs VERSION and PAYLOAD_DIR/info: every key the programs read in
    every language section (missing keys, keys the programs do not read and
    texts longer than their buffer are warnings: the English default shows,
    a long text is cut); UTF-8 text without a byte-order mark is an error
    (Windows reads it in the user's code page: save as UTF-16 LE with FF FE);
  - the logo: a BMP Windows loads from a file;
  - every name: no device name (CON, NUL, COM1...), no character Windows
    forbids, no link, no two names that differ only in letter case, no path
    too long for Windows;
  - every file's size: RAR 4 holds no file of 2 GiB or more (use --rar5).

Warnings, by name:
  list-blank-line, list-duplicate, list-incomplete, long-path, trailing-dot,
  catalog-missing, catalog-syntax, catalog-repeat, catalog-encoding,
  catalog-missing-text, catalog-empty-text, catalog-long-text,
  catalog-unknown-key, driver-undecorated, driver-x86-models, driver-catalog.
Findings are sorted by file and line; characters that would not show appear
as escapes (\t, \x01). A note says what will happen and never stops the build.

File lists: a list that begins with a UTF-8 (EF BB BF) or UTF-16 LE (FF FE)
byte-order mark is read as Unicode by setup, the uninstaller and distbuild
alike; that is the form for non-ASCII names (a note recommends it). A list
without one is read by setup in the code page of the user's Windows, and by
distbuild in --list-code-page. A listed file in a sub-folder installs: setup
creates the folders it needs (a note names each such folder).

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

// What the argument loop collects before anything is judged as a whole. Signing values, the
// processor and the code page stay raw here, and move into the Options only after the loop, when
// their checks have passed.
struct Parsed {
    Options options;
    SigningOptions signing;
    bool signingAsked = false;
    std::string arch = "x64";
    // Set by --rar5 and --compress, because the format alone cannot tell a chosen value from the
    // default; CheckSources needs to know, as --archive allows no format option.
    bool formatAsked = false;
    // Empty when the option was not given, which is clear because the parser refuses empty values;
    // the default in Options then stands.
    std::string listCodePage;
    std::vector<std::string> operands;
};

// Options that take a value, and where it goes.
using Setter = void (*)(Parsed&, const std::string&);

// The map is built on the first call and shared by later ones. Each lambda captures nothing, so it
// converts to the plain function pointer Setter. A setter overwrites its field, so an option given
// twice keeps its last value.
const std::map<std::string, Setter>& ValueOptions()
{
    static const std::map<std::string, Setter> options = {
        {"--setup", [](Parsed& p, const std::string& v) { p.options.setup = v; }},
        {"--version-catalog", [](Parsed& p, const std::string& v) { p.options.versionCatalog = v; }},
        {"--logo", [](Parsed& p, const std::string& v) { p.options.logo = v; }},
        {"--arch", [](Parsed& p, const std::string& v) { p.arch = v; }},
        {"--archive", [](Parsed& p, const std::string& v) { p.options.archive = v; }},
        {"--uninstaller", [](Parsed& p, const std::string& v) { p.options.uninstaller = v; }},
        {"--list-code-page", [](Parsed& p, const std::string& v) { p.listCodePage = v; }},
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

// Judges the signing options together, as each may be given without the others. The tests run from
// general to specific: --sign-timestamp alone has neither a PKCS#12 file nor a PEM half and fails
// the first; --sign-key alone counts as PEM, passes the first two and fails the third. No password
// option at all is accepted.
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

// Puts SOURCE_DATE_EPOCH into the options. Unset leaves the default time alone, but set to an
// empty text is an error. Call it after options.signing is filled in, or the signature gets no
// time from here.
std::optional<UsageError> ApplyEpoch(Options& options, const char* epoch)
{
    if (epoch == nullptr) {
        return std::nullopt;
    }
    const std::string text(epoch);
    long long seconds = 0;
    // from_chars takes no leading blank or plus sign and stops at the first character that does
    // not fit, so `end` must reach the end of the text: "12x" parses as 12 and is still refused. A
    // number too large for long long sets `error`.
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
        // The signature takes the seconds as given, while dosTime holds them rounded down to an
        // even one: 315532801 stays so here and becomes 315532800 in the archive.
        options.signing->time = seconds;
    }
    return std::nullopt;
}

std::optional<UsageError> ApplyListCodePage(Parsed& parsed)
{
    if (parsed.listCodePage.empty()) {
        return std::nullopt;
    }
    for (const unsigned codePage : kListCodePages) {
        // Compared as text, so only the exact digits match: "936" is taken, "0936" is refused, and
        // nothing has to be parsed.
        if (parsed.listCodePage == std::to_string(codePage)) {
            parsed.options.listCodePage = codePage;
            return std::nullopt;
        }
    }
    return UsageError{"--list-code-page " + parsed.listCodePage + ": expected 1252, 936 or 950"};
}

// -Wno-NAME turns a warning off, -WNAME on again; the last one counts.
std::optional<UsageError> ApplyWarningOption(Parsed& parsed, const std::string& arg)
{
    const bool off = arg.starts_with("-Wno-");
    // Drops the prefix: "-Wno-long-path" loses five characters and "-Wlong-path" two, and both
    // leave "long-path".
    const std::string name = arg.substr(off ? 5 : 2);
    const auto warning = WarningNamed(name);
    if (!warning) {
        return UsageError{"unknown warning " + arg + " (distbuild --help lists their names)"};
    }
    // The set holds the warnings that are off, and each option changes it at once, in argument
    // order; that is what makes the last one count. Turning on a warning that was not off erases
    // nothing.
    if (off) {
        parsed.options.silenced.insert(*warning);
    } else {
        parsed.options.silenced.erase(*warning);
    }
    return std::nullopt;
}

// The payload comes from PAYLOAD_DIR or from --archive: the operands left
// are where it comes from (none with --archive) and OUT_DIR.
std::optional<UsageError> CheckSources(const Parsed& parsed)
{
    const bool archive = !parsed.options.archive.empty();
    // ParseCommandLine relies on this count later: operands[0] is read as PAYLOAD_DIR and back()
    // as OUT_DIR. With --archive one operand must be left, so two give "with --archive, expected
    // OUT_DIR only, got 2 operands".
    const std::size_t expected = archive ? 1 : 2;
    if (parsed.operands.size() != expected) {
        return UsageError{
            std::string(archive ? "with --archive, expected OUT_DIR only" : "expected PAYLOAD_DIR and OUT_DIR") +
            ", got " + std::to_string(parsed.operands.size()) + " operand" + (parsed.operands.size() == 1 ? "" : "s")};
    }
    if (archive && !parsed.options.uninstaller.empty()) {
        return UsageError{"--archive and --uninstaller exclude each other: the archive goes out unchanged"};
    }
    if (archive && parsed.formatAsked) {
        return UsageError{"--archive and a format option exclude each other: the archive goes out unchanged"};
    }
    return std::nullopt;
}

} // namespace

// Problems are returned, not thrown, and the first one ends the parse: an unknown option before
// --help gives the usage error, while --help first gives the help and the rest is not looked at.
std::variant<Options, HelpRequest, VersionRequest, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                                                const char* environmentEpoch)
{
    Parsed parsed;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an operand, and after "--" so is everything, which lets a folder whose
        // name starts with a dash be named.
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
                // Reached only if --compress has not come earlier, and a later --compress
                // overwrites it: both orders of the two options end in Rar5Compressed.
                parsed.options.format = rarpack::Format::Rar5;
            }
            parsed.formatAsked = true;
        } else if (arg == "--compress") {
            parsed.options.format = rarpack::Format::Rar5Compressed;
            parsed.formatAsked = true;
        } else if (arg == "-n" || arg == "--check") {
            parsed.options.checkOnly = true;
        } else if (arg == "-W" || arg == "--warnings-are-errors") {
            parsed.options.warningsAreErrors = true;
        } else if (arg == "--version" && args.size() == 1) {
            // Answered only when it is the sole argument. Beside others it falls through to the
            // branch below, whose message points to --version-catalog, the option with the similar
            // name.
            return VersionRequest{};
        } else if (arg.starts_with("-W") && arg.size() > 2 && arg != "-W") {
            if (auto problem = ApplyWarningOption(parsed, arg)) {
                return *problem;
            }
        } else if (arg == "--version" || arg.starts_with("--version=")) {
            return UsageError{"unknown option --version (the setup catalog is --version-catalog FILE)"};
        } else {
            // Only the first equals sign splits, so "--logo=a=b.bmp" gives the value "a=b.bmp".
            // Without one, find returns npos and substr takes the whole argument as the name.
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
                // The next argument is taken as it stands, even if it starts with a dash, and ++i
                // keeps the loop from reading it again: "--logo -n" names a file "-n".
                value = args[++i];
            } else {
                return UsageError{name + " needs a value"};
            }
            // Refusing an empty value in both forms lets an empty field mean "not given" in the
            // later checks.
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
    if (auto problem = CheckSources(parsed)) {
        return *problem;
    }
    if (auto problem = CheckSigning(parsed)) {
        return *problem;
    }
    if (auto problem = ApplyListCodePage(parsed)) {
        return *problem;
    }
    Options options = parsed.options;
    if (const auto arch = ArchNamed(parsed.arch)) {
        options.arch = *arch;
    } else {
        return UsageError{"--arch " + parsed.arch + ": x64 or x86 expected"};
    }
    // CheckSigning has made sure that a certificate comes with its key, so these two fields are
    // enough to tell that signing is asked. Otherwise options.signing stays empty, and its
    // presence is the switch the build looks at.
    if (!parsed.signing.pkcs12.empty() || !parsed.signing.certificate.empty()) {
        options.signing = parsed.signing;
    }
    if (options.archive.empty()) {
        options.payload = parsed.operands[0];
    }
    const std::string& out = parsed.operands.back();
    // "out/" names the folder "out": its name is what the scratch folder beside it is called after.
    options.out = std::filesystem::path(out).lexically_normal();
    // After normalising, a trailing slash leaves an empty last element: "dist/" has no file name,
    // and parent_path makes it "dist".
    if (options.out.filename().empty()) {
        options.out = options.out.parent_path();
    }
    // Write names its scratch folder after the last element and replaces OUT_DIR whole, so these
    // paths, which name no folder of their own, are refused.
    if (options.out.empty() || options.out == "." || options.out == ".." || options.out == "/") {
        return UsageError{"OUT_DIR must name a folder of its own, not " + out};
    }
    if (auto problem = ApplyEpoch(options, environmentEpoch)) {
        return *problem;
    }
    return options;
}

} // namespace distbuild
