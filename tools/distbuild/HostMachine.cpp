#include "tools/distbuild/HostMachine.h"

#include "platform/TextEncoding.h"
#include "platform/ToolSystem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace distbuild {

namespace {

std::string HostPath(const std::wstring& path) { return platform::WideToUtf8(path); }

bool StatIs(const std::wstring& path, mode_t kind)
{
    struct stat status {};
    return ::stat(HostPath(path).c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

class HostReadStream final : public platform::IReadStream {
public:
    explicit HostReadStream(const std::string& path) : m_in(path, std::ios::binary) {}
    bool IsOpen() const { return m_in.is_open(); }

    long long Read(void* buffer, std::size_t size) override
    {
        m_in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
        if (m_in.bad()) {
            return -1;
        }
        return static_cast<long long>(m_in.gcount());
    }

private:
    std::ifstream m_in;
};

class ReadOnlyHostFiles final : public platform::IFiles {
public:
    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        auto read = ReadHostFile(HostPath(path));
        if (!read) {
            return false;
        }
        bytes = std::move(*read);
        return true;
    }
    bool FileExists(const std::wstring& path) override { return StatIs(path, S_IFREG); }
    bool FolderExists(const std::wstring& path) override { return StatIs(path, S_IFDIR); }
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override
    {
        if (!StatIs(path, S_IFREG)) {
            return nullptr;
        }
        auto stream = std::make_unique<HostReadStream>(HostPath(path));
        return stream->IsOpen() ? std::move(stream) : nullptr;
    }

    // The checks change nothing.
    bool WriteFile(const std::wstring&, std::string_view) override { return false; }
    std::unique_ptr<platform::IWriteStream> CreateForWriting(const std::wstring&) override { return nullptr; }
    bool Copy(const std::wstring&, const std::wstring&, bool) override { return false; }
    bool Delete(const std::wstring&) override { return false; }
    bool CreateFolder(const std::wstring&) override { return false; }
    bool RemoveFolder(const std::wstring&) override { return false; }
    bool ListFolder(const std::wstring&, std::vector<platform::FolderEntry>&) override { return false; }
    std::optional<unsigned> GetAttributes(const std::wstring&) override { return std::nullopt; }
    bool SetAttributes(const std::wstring&, unsigned) override { return false; }
    std::unique_ptr<platform::IFolderHold> CreatePrivateFolder(const std::wstring&) override { return nullptr; }
    bool CopyBelow(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    bool DeleteBelow(const std::wstring&, const std::wstring&) override { return false; }
    bool MoveReplacing(const std::wstring&, const std::wstring&) override { return false; }
    // The checks read files whole.
    std::unique_ptr<platform::IHeldFile> OpenHeld(const std::wstring&) override { return nullptr; }
    std::unique_ptr<platform::IInstallFolder> HoldInstallFolder(const std::wstring&, bool) override { return nullptr; }
    // They replace nothing, so nothing is in their way.
    std::vector<platform::FileInUse> FilesInUse(const std::vector<std::wstring>&) override { return {}; }
    bool DeleteAtRestart(const std::wstring&) override { return false; }
};

[[noreturn]] void NotUsedByTheChecks(const char* what)
{
    std::fprintf(stderr, "distbuild: internal error: %s is not used by the checks\n", what);
    std::abort();
}

class Latin1System final : public platform::ToolSystem {
public:
    Latin1System() : ToolSystem(L"distbuild") {}
    std::wstring AnsiToWide(std::string_view bytes) override
    {
        std::wstring text;
        for (const char byte : bytes) {
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
        }
        return text;
    }
    std::string WideToAnsi(std::wstring_view text) override
    {
        std::string bytes;
        for (const wchar_t unit : text) {
            bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
        }
        return bytes;
    }

protected:
    void NotUsed(const char* call) override { NotUsedByTheChecks(call); }
};

} // namespace

struct HostMachine::Services {
    ReadOnlyHostFiles files;
    Latin1System system;
};

std::wstring HostWide(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return platform::Utf8ToWide(std::string(text.begin(), text.end()));
}

std::optional<std::string> ReadHostFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

HostMachine::HostMachine() : m_services(std::make_unique<Services>()) {}
HostMachine::~HostMachine() = default;

platform::IFiles& HostMachine::Files() { return m_services->files; }
platform::ISystem& HostMachine::System() { return m_services->system; }
platform::IArchiveFacility& HostMachine::Archives() { NotUsedByTheChecks("Archives"); }
platform::IShell& HostMachine::Shell() { NotUsedByTheChecks("Shell"); }
platform::IDeviceInstaller& HostMachine::DeviceInstaller() { NotUsedByTheChecks("DeviceInstaller"); }
platform::IDeviceIo& HostMachine::DeviceIo() { NotUsedByTheChecks("DeviceIo"); }
platform::IDrives& HostMachine::Drives() { NotUsedByTheChecks("Drives"); }

HostMachineScope::HostMachineScope() { platform::SetCurrentMachine(&m_machine); }
HostMachineScope::~HostMachineScope() { platform::SetCurrentMachine(nullptr); }

} // namespace distbuild
