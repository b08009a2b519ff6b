# Sourced by run.sh and test.sh: installs the Debian packages the build and
# the tests need, when any is missing.

KV_PACKAGES="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools xvfb xauth imagemagick \
fonts-dejavu-core fonts-liberation2 fonts-noto-cjk qt6-translations-l10n python3-aiosmtpd openssl libssl-dev \
desktop-file-utils libblkid-dev libfdisk-dev util-linux fdisk gdisk e2fsprogs libxcb1-dev zlib1g-dev"

kv_ensure_packages() {
    local missing=() p
    for p in $KV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

kv_jobs() {
    nproc 2>/dev/null || echo 2
}
