# Shared set-up of ./test and ./play: installs the Debian packages that packages.txt lists and that are
# missing, then configures and builds one preset. Source it; it defines functions and runs nothing.

skirlane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

skirlane_install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^\s*#' "$skirlane_root/packages.txt" | grep -v '^\s*$')
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        echo "Installing ${#missing[@]} missing packages with sudo: ${missing[*]}"
        sudo=(sudo)
    else
        echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Leaves a core or two to the rest of the machine.
skirlane_jobs() {
    local cores
    cores=$(nproc)
    echo $((cores > 2 ? cores - 1 : 1))
}

skirlane_build() {
    local preset=$1
    shift
    cmake --preset "$preset" -S "$skirlane_root" >/dev/null || return 1
    cmake --build --preset "$preset" -j "${SKIRLANE_JOBS:-$(skirlane_jobs)}" "$@"
}
