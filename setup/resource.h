#pragma once
// Resource and control ids of the setup program.

// Dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_SETUP_DIALOG = 102;
inline constexpr int IDD_LANGUAGE = 142;

// Pictures and strings
inline constexpr int IDR_MAINFRAME = 128; // the program icon
inline constexpr int IDB_SIDE_PICTURE = 133;
inline constexpr int IDB_MENU = 140;
inline constexpr int IDS_ABOUTBOX = 101;
// The distribution record (DistributionRecord.h), raw data filled in by distbuild.
inline constexpr int IDR_DISTRIBUTION_RECORD = 150;

// Language dialog
inline constexpr int IDC_LANGUAGE = 1026;
inline constexpr int IDC_NEXT = 1055;
inline constexpr int IDC_LANGUAGE_GROUP = 1056;

// Main menu
inline constexpr int IDC_CHOICE_DVR = 1001;
inline constexpr int IDC_CHOICE_CLIENT = 1002;
inline constexpr int IDC_INSTALL_CLIENT = 1011;
inline constexpr int IDC_EXIT = 1016;
inline constexpr int IDC_INSTALL_DVR = 1017;
inline constexpr int IDC_INSTALL_IE_CONTROL = 1053;
inline constexpr int IDC_INSTALL_DRIVER = 1066;

// Extraction dialog
inline constexpr int IDD_EXTRACT = 138;
inline constexpr int IDC_EXTRACT_PROGRESS = 1013;
inline constexpr int IDC_WIZARD_BACK = 1068;
inline constexpr int IDC_WIZARD_NEXT = 1011;
inline constexpr int IDC_WIZARD_CANCEL = 1014;

// Wizard pages. The buttons along the bottom reuse the ids above where the
// pages share them: 1014 is "< Back" on the record and finish pages, 1068,
// 1011 and 1014 are the three disabled buttons of the copy page.
inline constexpr int IDD_DIR = 129;
inline constexpr int IDD_COPY = 130;
inline constexpr int IDD_FINISH = 131;
inline constexpr int IDD_RECORD = 137;

// Destination and video format page
inline constexpr int IDC_NTSC = 1023;
inline constexpr int IDC_PAL = 1024;
inline constexpr int IDC_VIDEO_FORMAT_GROUP = 1025;
inline constexpr int IDC_DIR_BACK = 1008;
inline constexpr int IDC_DESTINATION = 1010;
inline constexpr int IDC_BROWSE = 1012;
inline constexpr int IDC_DESTINATION_GROUP = 1049;

// Record drive page
inline constexpr int IDC_RECORD_GROUP = 1019;
inline constexpr int IDC_DRIVE_LIST = 1038;
inline constexpr int IDC_RECORD_NOTE = 1046;
inline constexpr int IDC_PAGE_BACK = 1014;

// Copy progress page
inline constexpr int IDC_COPY_PROGRESS = 1013;

// Finish page
inline constexpr int IDC_FINISH_TITLE = 1019;
inline constexpr int IDC_RUN = 1051;
inline constexpr int IDC_REGISTER = 1052;
