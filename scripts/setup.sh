#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing,
# so a machine that already has everything pays nothing.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # utility library: per-user store, encryption, XML
  libsqlite3-dev libsodium-dev libxml2-dev
  # pictures and text rendering
  libpng-dev libjpeg62-turbo-dev libcairo2-dev libpango1.0-dev
  fontconfig fonts-dejavu-core fonts-liberation2
  # device status: SNMP and HTTP clients, and the SNMP agent simulator the tests start on loopback
  libsnmp-dev libcurl4-openssl-dev snmpsim
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null
