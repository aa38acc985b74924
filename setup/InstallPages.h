#pragma once
// What an install sequence runs before its work: the wizard pages, which the
// menu owns and hands down, and how a sequence ended, which the menu acts on.

#include "setup/CopyDialog.h"
#include "setup/DirDialog.h"
#include "setup/FinishDialog.h"
#include "setup/RecordDialog.h"

#include <optional>

struct InstallPages {
    CDirDialog& dir;
    CRecordDlg& record;
    CCopyDialog& copy;
    CFinishDialog& finish;
};

enum class SequenceEnd {
    BackToMenu, // "< Back" on the destination page: the menu shows again
    LeftSetup,  // the user left setup on a page: the menu ends
    Finished,   // the work is done and the finish page closed: the menu shows again
};

// The destination page, for the recorder the record drive page ("< Back"
// there returns to the destination page), then the copy page. Nothing when the
// sequence may do its work; otherwise how the sequence ended.
std::optional<SequenceEnd> RunInstallPages(const InstallPages& pages, bool withRecordPage);
