#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's desktop icon (it.bora.Bora.svg) into the hicolor sizes kept beside it.
# Run after changing the drawing; needs rsvg-convert (Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" it.bora.Bora.svg -o "hicolor/${size}x${size}/apps/it.bora.Bora.png"
done
