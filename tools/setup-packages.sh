# Sourced by ./play and ./test: installs the Debian packages the build needs.
# As root it uses apt-get; otherwise it prints the exact command and stops.
LH_PACKAGES_COMMON=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsdl2-mixer-dev nlohmann-json3-dev libcurl4-openssl-dev libcairo2-dev
  fonts-dejavu-core fonts-noto-color-emoji)
LH_PACKAGES_TEST=(libgtest-dev libgmock-dev libbenchmark-dev python3)
# The install and package checks: cpack's dependency scan, the desktop and AppStream validators.
LH_PACKAGES_TEST+=(dpkg-dev desktop-file-utils appstream)
# The fuzz build of CI (and of a sanitizer run) uses clang's libFuzzer.
if [[ "${CI:-}" == "true" || "${LH_SANITIZE:-}" == "1" ]]; then
  LH_PACKAGES_TEST+=(clang libclang-rt-14-dev)
fi

lh_require_packages() {
  local want=("${LH_PACKAGES_COMMON[@]}")
  [[ "$1" == "test" ]] && want+=("${LH_PACKAGES_TEST[@]}")
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}
