# shellcheck shell=bash
# A machine the recorder can be installed on, made in this run's prefix copy
# for the journeys whose machine is "recorder" in tests/e2e/journeys.txt
# (WINEPREFIX and DVR_RUN_DIR are set by run-journey.sh):
# - a capture card: "\\.\VID12040" opens when the prefix's dosdevices holds an
#   entry of that name in lower case (its control codes then fail, which the
#   card check does not mind);
# - a second fixed disk D:, a folder of the run linked in as a drive, so the
#   record drive page lists C and D.
set -euo pipefail
: "${WINEPREFIX:?}" "${DVR_RUN_DIR:?}"

: >"$WINEPREFIX/dosdevices/vid12040"
mkdir -p "$DVR_RUN_DIR/drive-d"
ln -sfn "$DVR_RUN_DIR/drive-d" "$WINEPREFIX/dosdevices/d:"
