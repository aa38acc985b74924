#!/usr/bin/env bash
# This journey installs the recorder: a card and the disks C and D.
source "$(dirname "${BASH_SOURCE[0]}")/recorder-machine.sh"
