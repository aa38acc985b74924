/*
 * Wraps a simulated machine and stands in for it: the machine hands itself out as its own file
 * interface, so file calls made through it pass through here first. A call that reads, writes or
 * changes something adds its path to one shared list and then goes on unchanged to the inner disk,
 * whose result is returned as it is. Every other facility comes straight from the inner machine. A
 * test runs the program against the wrapper and reads the list afterwards.
 */
#pragma once
// A simulated machine whose file operations are written down as the program
// asked for them: the simulated disk takes paths literally (it resolves no
// "..", as Windows would), so a test that must prove a path was never even
// tried looks at the requests instead of at the disk.

#include "platform/sim/SimulatedMachine.h"

#include <string>
#include <vector>

namespace testing_support {

class FileWatch : public platform::Machine, public platform::IFiles {
public:
    // Keeps a reference only, so `inner` must outlive this object.
    explicit FileWatch(platform::sim::SimulatedMachine& inner) : m_inner(inner) {}

    // Every path the program read, wrote, copied from or to, or changed, in order.
    std::vector<std::wstring> touched;

    // Returning the inner machine's files here instead would leave `touched` empty, since the
    // recording overrides below would be bypassed.
    platform::IFiles& Files() override { return *this; }
    platform::ISystem& System() override { return m_inner.System(); }
    platform::IArchiveFacility& Archives() override { return m_inner.Archives(); }
    platform::IShell& Shell() override { return m_inner.Shell(); }
    platform::IDeviceInstaller& DeviceInstaller() override { return m_inner.DeviceInstaller(); }
    platform::IDeviceIo& DeviceIo() override { return m_inner.DeviceIo(); }
    platform::IDrives& Drives() override { return m_inner.Drives(); }

    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        // Noted before the disk is asked, so a request that fails is listed too.
        touched.push_back(path);
        return Disk().ReadFile(path, bytes);
    }
    bool WriteFile(const std::wstring& path, std::string_view bytes) override
    {
        touched.push_back(path);
        return Disk().WriteFile(path, bytes);
    }
    // Questions about existence, attributes or a folder's contents are passed on without a note;
    // `touched` cannot show that they were asked.
    bool FileExists(const std::wstring& path) override { return Disk().FileExists(path); }
    bool FolderExists(const std::wstring& path) override { return Disk().FolderExists(path); }
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override
    {
        // One entry per opening: the caller gets the disk's own stream, and reads through it add
        // nothing.
        touched.push_back(path);
        return Disk().OpenForReading(path);
    }
    std::unique_ptr<platform::IWriteStream> CreateForWriting(const std::wstring& path) override
    {
        touched.push_back(path);
        return Disk().CreateForWriting(path);
    }
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override
    {
        // Two entries per copy, source first, and repeats are kept: Copy(a, b) followed by
        // Delete(a) leaves a, b, a.
        touched.push_back(from);
        touched.push_back(to);
        return Disk().Copy(from, to, failIfExists);
    }
    bool Delete(const std::wstring& path) override
    {
        touched.push_back(path);
        return Disk().Delete(path);
    }
    bool CreateFolder(const std::wstring& path) override
    {
        touched.push_back(path);
        return Disk().CreateFolder(path);
    }
    bool RemoveFolder(const std::wstring& path) override
    {
        touched.push_back(path);
        return Disk().RemoveFolder(path);
    }
    bool ListFolder(const std::wstring& path, std::vector<platform::FolderEntry>& entries) override
    {
        return Disk().ListFolder(path, entries);
    }
    std::optional<unsigned> GetAttributes(const std::wstring& path) override { return Disk().GetAttributes(path); }
    std::unique_ptr<platform::IFolderHold> CreatePrivateFolder(const std::wstring& path) override
    {
        touched.push_back(path);
        return Disk().CreatePrivateFolder(path);
    }
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override
    {
        touched.push_back(from);
        // Noted as one joined path, while the disk still receives folder and relative part
        // separately and does its own joining.
        touched.push_back(platform::PathBelow(folder, relative));
        return Disk().CopyBelow(from, folder, relative);
    }
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override
    {
        touched.push_back(platform::PathBelow(folder, relative));
        return Disk().DeleteBelow(folder, relative);
    }
    bool SetAttributes(const std::wstring& path, unsigned attributes) override
    {
        touched.push_back(path);
        return Disk().SetAttributes(path, attributes);
    }
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override
    {
        touched.push_back(from);
        touched.push_back(to);
        return Disk().MoveReplacing(from, to);
    }

private:
    // Goes to the inner disk directly; calling this object's Files() here would lead back into the
    // same override without end.
    platform::IFiles& Disk() { return m_inner.files; }

    platform::sim::SimulatedMachine& m_inner;
};

} // namespace testing_support
