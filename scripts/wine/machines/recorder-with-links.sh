#!/usr/bin/env bash
# The recorder's machine with its install folder prepared by somebody else
# with links, for the journey that installs the recorder there and removes it
# again. On top of the recorder's machine (a card, the disks C and D), C:\dvr
# already holds:
# - "bmp" and "help", links to folders on D: that hold files of the same names
#   as the recorder's ("background.bmp", "english.htm");
# - "english.chm", a link to a file on D:;
# - "portuguese.chm", a second name (hard link) of a file on D:.
# Wine shows a Unix symbolic link inside the prefix as a reparse point.
source "$(dirname "${BASH_SOURCE[0]}")/recorder.sh"

drive_d="$DVR_RUN_DIR/drive-d"
mkdir -p "$drive_d/photos" "$drive_d/manuals" "$WINEPREFIX/drive_c/dvr"
printf "the user's photo" >"$drive_d/photos/background.bmp"
printf "the user's manual" >"$drive_d/manuals/english.htm"
printf "the user's notes" >"$drive_d/notes.chm"
ln -s "$drive_d/photos" "$WINEPREFIX/drive_c/dvr/bmp"
ln -s "$drive_d/manuals" "$WINEPREFIX/drive_c/dvr/help"
ln -s "$drive_d/notes.chm" "$WINEPREFIX/drive_c/dvr/english.chm"
printf "the user's letter" >"$drive_d/letter.chm"
ln "$drive_d/letter.chm" "$WINEPREFIX/drive_c/dvr/portuguese.chm"
