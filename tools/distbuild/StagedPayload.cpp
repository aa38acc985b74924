#include "tools/distbuild/StagedPayload.h"

#include "platform/TextEncoding.h"
#include "setup/Products.h"
#include "tools/distbuild/HostMachine.h"
#include "tools/distbuild/PayloadTree.h"
#include "tools/distbuild/ScratchFolder.h"

#include <fstream>

namespace distbuild {

namespace fs = std::filesystem;

namespace {

void CopyFile(const fs::path& from, const fs::path& to)
{
    const auto bytes = ReadHostFile(from);
    if (!bytes) {
        throw BuildFailure("cannot read " + from.string());
    }
    std::ofstream file(to, std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    if (!file) {
        throw BuildFailure("cannot write " + to.string());
    }
}

} // namespace

void StagePayload(const fs::path& from, const fs::path& to)
{
    fs::create_directory(to);
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / item.path().lexically_relative(from);
        if (item.is_directory()) {
            fs::create_directory(target);
        } else {
            CopyFile(item.path(), target);
        }
    }
}

void PlaceUninstaller(const fs::path& uninstaller, const fs::path& root)
{
    const std::wstring wanted = WindowsNameKey(kUninstaller);
    for (const int product : {kProductRecorder, kProductClient}) {
        const fs::path folder = root / platform::WideToUtf8(kProducts[product].payloadFolder);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            continue; // the check reports the product's missing list
        }
        fs::path target = folder / platform::WideToUtf8(kUninstaller);
        for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
            if (WindowsNameKey(HostWide(item.path().filename())) == wanted) {
                target = item.path();
            }
        }
        CopyFile(uninstaller, target);
    }
}

} // namespace distbuild
