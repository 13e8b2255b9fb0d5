#!/bin/sh
# Renders the interface's pictures from their SVG sources into public/.
# Needs rsvg-convert (Debian package librsvg2-bin). Run from anywhere.
set -eu

art_dir=$(dirname "$0")
public_dir="$art_dir/../public"
mkdir -p "$public_dir"

render() {
  # source, output name, width, height
  rsvg-convert --width "$3" --height "$4" --output "$public_dir/$2" "$art_dir/$1"
}

render app-mark.svg 0.png 128 128
render catalog.svg 1.png 64 64
render backup.svg 2.png 64 64
render restore.svg 3.png 64 64
render password.svg 4.png 64 64
render about.svg 6.png 64 64
render login-background.svg back.png 1920 1061
