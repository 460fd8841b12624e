# Sourced by the set-up scripts: downloads Debian 13 source packages through a private apt
# configuration pointed at the mirror this machine already uses. Needs CACHE, say and fail.

trixie_download() { # package=version into the download folder; the caller checks the files it needs
  local spec="$1"
  local mirror=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror="$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
  fi
  if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)"
  fi
  [ -n "$mirror" ] || fail "could not read a Debian mirror from /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list"

  APT_DIR="$CACHE/apt"
  DL_DIR="$CACHE/download"
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$DL_DIR"
  cat > "$APT_DIR/trixie-src.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  local opts=(-o "Dir::Etc::SourceList=$APT_DIR/trixie-src.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache" -o APT::Sandbox::User=root)

  say "fetching the $spec source package"
  apt-get "${opts[@]}" update -q >/dev/null || fail "index update for the trixie source list ($mirror)"
  # The archive may no longer serve every file of a package (the VST3 SDK lacks its .dsc), so the
  # result is judged by the caller's checksums, not by apt's exit code.
  (cd "$DL_DIR" && apt-get "${opts[@]}" source --download-only "$spec" >/dev/null 2>&1) || true
}
