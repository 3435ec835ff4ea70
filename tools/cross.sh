#!/usr/bin/env bash
# Builds everything for ARM Linux with Debian's cross compiler and runs the whole suite under
# qemu-user. Usage: tools/cross.sh arm64|armhf [BUILD_DIR] [cmake options...]
#
# On the host it installs only the cross compiler and qemu-user (apt), besides what tools/setup.sh
# installs for any build. The target's libraries come from Debian's own ARM packages, downloaded
# with a private apt state (its lists, its cache, an empty package status: the host's dpkg never
# hears of them) and unpacked with dpkg -x into BUILD_DIR/sysroot, which later runs reuse.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-}
case "$arch" in
    arm64) triple=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf) triple=arm-linux-gnueabihf qemu=qemu-arm ;;
    *) echo "usage: tools/cross.sh arm64|armhf [BUILD_DIR] [cmake options...]" >&2; exit 2 ;;
esac
shift
dir=${1:-$root/build-$arch}
shift || true
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

"$root/tools/setup.sh"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
host_packages=(g++-$triple qemu-user)
missing=()
for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "cross: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The sysroot: the target's libraries (tools/setup.sh names them) with every package they depend
# on, the target's C++ library headers among them. It is made again only when that list changes.
sysroot=$dir/sysroot
apt_dir=$dir/sysroot-apt
mapfile -t wanted < <("$root/tools/setup.sh" --libraries)
wanted+=(libstdc++-12-dev)
stamp="$arch ${wanted[*]}"
if [[ ! -f $sysroot/.made || $(cat "$sysroot/.made") != "$stamp" ]]; then
    echo "cross: making the $arch sysroot in $sysroot" >&2
    rm -rf "$sysroot" "$apt_dir"
    mkdir -p "$apt_dir"/{lists/partial,archives/partial,debs,etc/preferences.d,etc/apt.conf.d}
    : > "$apt_dir/status"
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    cat > "$apt_dir/etc/sources.list" <<EOF
deb [arch=$arch signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb [arch=$arch signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb [arch=$arch signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
    apt_options=(
        -o "APT::Architecture=$arch" -o "APT::Architectures=$arch"
        -o "Dir::Etc=$apt_dir/etc" -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
        -o "Dir::Etc::Parts=$apt_dir/etc/apt.conf.d" -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
        -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=$apt_dir/status"
        -o "Dir::Cache=$apt_dir" -o "Dir::Cache::Archives=$apt_dir/archives"
        -o "APT::Install-Recommends=false" -o "Debug::NoLocking=true"
        -o "APT::Sandbox::User=$(id -un)"
    )
    apt-get "${apt_options[@]}" update -qq
    # What installing them on an empty ARM system would unpack, resolved by apt itself.
    mapfile -t debs < <(apt-get "${apt_options[@]}" install --simulate -qq "${wanted[@]}" |
                        sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1=\2/p')
    echo "cross: downloading ${#debs[@]} $arch packages" >&2
    (cd "$apt_dir/debs" && apt-get "${apt_options[@]}" download -qq "${debs[@]}")
    mkdir -p "$sysroot"
    for deb in "$apt_dir"/debs/*.deb; do
        dpkg -x "$deb" "$sysroot"
    done
    # Links the packages make absolute (/usr/lib/.../libz.so -> /lib/...) point into the sysroot.
    find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
    done
    rm -rf "$apt_dir/debs"
    echo "$stamp" > "$sysroot/.made"
fi

"$root/tools/build.sh" "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/CrossLinux.cmake" \
    -DGAME_CROSS_TRIPLE=$triple -DGAME_CROSS_SYSROOT="$sysroot" -DGAME_CROSS_EMULATOR=$qemu \
    -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON -DWARNINGS_AS_ERRORS=ON "$@"
cd "$dir"
status=0
ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-junit cross-tests.xml || status=$?
# CTest shows a skip without its reason: the tests skipped under the emulator say theirs.
grep -o "under $qemu[ :][^<]*" cross-tests.xml | sort -u | sed 's/^/cross: skipped /' || true
exit $status
