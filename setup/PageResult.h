#pragma once
// How a wizard page was left (its m_nPageResult), read by the install sequences
// right after the page's modal run.

enum class PageResult {
    None,  // not left yet (the copy page before its display ends)
    Back,  // "< Back"
    Next,  // "Next >", or the copy display completed
    Leave, // leave setup: "Cancel", or the confirmed close box
};
