#pragma once
// How a wizard page was left (its m_nPageResult), read by the install sequences
// right after the page's modal run.

inline constexpr int kPageBack = 1;  // "< Back"
inline constexpr int kPageNext = 2;  // "Next >", or the copy display completed
inline constexpr int kPageLeave = 3; // leave setup: "Cancel", or the confirmed close box
