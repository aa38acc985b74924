#pragma once
// The optional logo "logo\logo.bmp". The setup program copies it into the
// work folder for the recorder and the client, whose windows draw it; it must
// be a bitmap file that Windows loads from a file (LoadImage with
// LR_LOADFROMFILE), which takes only an uncompressed, run-length or bit-field
// device-independent bitmap.

#include "tools/distbuild/Diagnostics.h"

#include <string>
#include <string_view>

namespace distbuild {

// `shown` names the file in messages.
void CheckLogo(std::string_view bytes, const std::string& shown, Report& report);

} // namespace distbuild
