#pragma once
// A folder made for one run of the builder, and the failure of its writing.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace distbuild {

// Writing the distribution failed (exit status 3).
class BuildFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder made for this run only (mode 0700: nobody else may look into it or
// change it), removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& parent, const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    // The folder stays: it has been renamed into its place.
    void Keep() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

// The folder for private scratch folders: TMPDIR, else /tmp.
std::filesystem::path TemporaryFolder();

} // namespace distbuild
