#!/usr/bin/env bash
# Installs everything Papyra needs to build, run and test on Debian 12:
# Debian's packages through apt-get, the interface's and the end-to-end
# tests' npm packages through `npm ci`.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libssl-dev libbrotli-dev nlohmann-json3-dev
  libcurl4-openssl-dev libzip-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev
  # Programs the tests and benchmarks start: WebKitWebDriver, xvfb-run,
  # dbus-run-session, xdotool, gst-launch-1.0 (the journeys' media files),
  # zip and unzip (the backup benchmark's baseline), sqlite3 (the Markdown
  # import benchmark reads what the program stored).
  webkit2gtk-driver xvfb xauth dbus-daemon dbus-x11 xdotool gstreamer1.0-tools zip unzip sqlite3
  # Inline audio and video: mp3, aac, opus, flac, wav, H.264, webm, mkv.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core ca-certificates
)
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "Papyra's interface build needs Node.js 20 or newer; found $(node --version)." >&2
  exit 1
fi

for project in ui tests/e2e; do
  (cd "$project" && npm ci --no-audit --no-fund --loglevel=error)
done
