/*
 * Turns the shell request lines of a Wine trace log into pairs of verb and file. ShellRequests
 * reads the whole log, walks it line by line and has TracedString take the two values out of each
 * line that holds the request marker. Nothing is kept between calls, so a later call returns the
 * earlier requests again.
 */
#include "ShellTrace.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "Files.h"
#include "Log.h"

namespace robot {

namespace {

// Wine's trace line of a shell request: "<thread>:trace:exec:SHELL_execute
// mask=... verb=L\"runas\" file=L\"C:\\\\DVR\\\\run.cmd\" parm=...".
constexpr std::string_view kRequestMarker = ":trace:exec:SHELL_execute mask=";

// A string as Wine's traces write it after `key`: L"..." with \\, \", \n, \r,
// \t and \xHHHH escapes, or (null); nothing when the line does not hold one.
std::optional<std::wstring> TracedString(std::string_view line, std::string_view key)
{
    const size_t at = line.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(at + key.size());
    // A null string becomes an empty one, not nullopt, so a request without a verb still counts as
    // readable.
    if (rest.substr(0, 6) == "(null)")
        return std::wstring();
    if (rest.substr(0, 2) != "L\"")
        return std::nullopt;
    std::wstring text;
    for (size_t i = 2; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"')
            return text;
        if (c != '\\') {
            // Going through unsigned char keeps a byte from 0x80 up from being sign-extended into
            // a wrong wide character.
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
            continue;
        }
        if (++i >= rest.size())
            return std::nullopt;
        switch (rest[i]) {
        case 'n':
            text += L'\n';
            break;
        case 'r':
            text += L'\r';
            break;
        case 't':
            text += L'\t';
            break;
        case 'x': {
            // The four digits stand at i + 1 to i + 4. Skipping four leaves i on the last digit,
            // and the loop's own step moves past it: \x0041 adds one "A".
            if (i + 4 >= rest.size())
                return std::nullopt;
            const std::string hex(rest.substr(i + 1, 4));
            text += static_cast<wchar_t>(std::stoul(hex, nullptr, 16));
            i += 4;
            break;
        }
        default:
            text += static_cast<wchar_t>(static_cast<unsigned char>(rest[i]));
        }
    }
    // The text ran out before the closing quote, so half a value is not passed on as a whole one.
    return std::nullopt;
}

std::wstring TraceFile()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"DVR_WINE_STDERR", path, MAX_PATH);
    // Zero means unset or empty. For a path that does not fit, the call returns the size it needs,
    // which is at least MAX_PATH.
    if (length == 0 || length >= MAX_PATH)
        Fail("DVR_WINE_STDERR names no file (run-journey.sh sets it)");
    return path;
}

} // namespace

std::vector<ShellRequest> ShellRequests()
{
    const std::string log = ReadBytes(TraceFile());
    std::vector<ShellRequest> requests;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        // A last line without a newline is read too; start then lands past the end of the log and
        // the loop stops.
        if (end == std::string::npos)
            end = log.size();
        const std::string_view line(log.data() + start, end - start);
        start = end + 1;
        if (line.find(kRequestMarker) == std::string_view::npos)
            continue;
        // The space before each key keeps it from matching the tail of a longer name.
        const std::optional<std::wstring> verb = TracedString(line, " verb=");
        const std::optional<std::wstring> file = TracedString(line, " file=");
        if (!verb || !file)
            Fail("a shell request traced in a form the robot does not know: " + std::string(line));
        requests.push_back({*verb, *file});
    }
    return requests;
}

} // namespace robot
