// The pages every install sequence shows before it does its work.

#include "setup/InstallPages.h"

#include "setup/PageResult.h"

std::optional<SequenceEnd> RunInstallPages(const InstallPages& pages, bool withRecordPage)
{
    for (;;) {
        pages.dir.DoModal();
        if (pages.dir.m_nPageResult == PageResult::Back) {
            return SequenceEnd::BackToMenu;
        }
        if (pages.dir.m_nPageResult == PageResult::Leave) {
            return SequenceEnd::LeftSetup;
        }
        if (!withRecordPage) {
            break;
        }
        // "< Back" on the record drive page goes back to the destination page.
        pages.record.DoModal();
        if (pages.record.m_nPageResult == PageResult::Leave) {
            return SequenceEnd::LeftSetup;
        }
        if (pages.record.m_nPageResult != PageResult::Back) {
            break;
        }
    }
    pages.copy.DoModal();
    if (pages.copy.m_nPageResult == PageResult::Leave) {
        return SequenceEnd::LeftSetup;
    }
    return std::nullopt;
}
