#!/usr/bin/env bash
# scripts/fetch-fonts says what failed: a failed download is reported as a download failure
# with npm's own message, a delivered file with the wrong bytes as a checksum mismatch.
# A fake `npm` first on PATH stands in for the registry, so nothing here touches the network.
#   fetch_fonts_messages.sh PROJECT-ROOT
set -euo pipefail
PROJECT="$1"
WORK="$(mktemp -d)"; trap 'rm -rf "$WORK"' EXIT

# A project tree with the script and the pinned sums but no fonts, and an empty cache.
fresh_tree() {
  rm -rf "$WORK/tree" "$WORK/cache"
  mkdir -p "$WORK/tree/scripts" "$WORK/tree/resources/fonts"
  cp "$PROJECT/scripts/fetch-fonts" "$WORK/tree/scripts/"
  cp "$PROJECT/resources/fonts/SHA256SUMS" "$WORK/tree/resources/fonts/"
}

# The fakes, called as `npm pack --loglevel=error --pack-destination DIR PACKAGE@VERSION`.
mkdir -p "$WORK/offline" "$WORK/wrong-bytes"
cat >"$WORK/offline/npm" <<'EOF'
#!/usr/bin/env bash
echo "npm error code ECONNREFUSED" >&2
echo "npm error request to https://registry.npmjs.org/ failed, reason: connect ECONNREFUSED" >&2
exit 1
EOF
cat >"$WORK/wrong-bytes/npm" <<'EOF'
#!/usr/bin/env bash
# Delivers a tarball of the expected name in which every file the script asks for holds other bytes.
set -euo pipefail
dest=""; wanted=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pack-destination) dest="$2"; shift ;;
    pack|--*) ;;
    *) wanted="$1" ;;
  esac
  shift
done
pkg="${wanted%@*}"; ver="${wanted##*@}"
tmp="$(mktemp -d)"
for inner in 700Bold/SpaceGrotesk_700Bold.ttf 500Medium/SpaceGrotesk_500Medium.ttf \
             400Regular/IBMPlexSans_400Regular.ttf 500Medium/IBMPlexSans_500Medium.ttf \
             600SemiBold/IBMPlexSans_600SemiBold.ttf 600SemiBold/JetBrainsMono_600SemiBold.ttf LICENSE_FONT; do
  mkdir -p "$tmp/package/$(dirname "$inner")"
  echo "not the pinned file" >"$tmp/package/$inner"
done
tar -czf "$dest/$(echo "${pkg#@}" | tr '/' '-')-$ver.tgz" -C "$tmp" package
rm -rf "$tmp"
echo "$(echo "${pkg#@}" | tr '/' '-')-$ver.tgz"
EOF
chmod +x "$WORK/offline/npm" "$WORK/wrong-bytes/npm"

failures=0
# fake | a line the message must hold | a line it must not hold
while IFS='|' read -r fake must mustnot; do
  fresh_tree
  rc=0
  PATH="$WORK/$fake:$PATH" KAVELO_FONT_CACHE="$WORK/cache" "$WORK/tree/scripts/fetch-fonts" >"$WORK/out" 2>&1 || rc=$?
  problem=""
  [ "$rc" -ne 0 ] || problem="exited 0"
  grep -qE "$must" "$WORK/out" || problem="$problem; no line matching '$must'"
  if grep -qE "$mustnot" "$WORK/out"; then problem="$problem; a line matching '$mustnot'"; fi
  if ls "$WORK/tree/resources/fonts/"*.ttf >/dev/null 2>&1; then problem="$problem; a font was placed"; fi
  if [ -n "$problem" ]; then
    echo "FAIL ($fake npm):${problem#;}"; sed 's/^/    /' "$WORK/out"
    failures=$((failures + 1))
  else
    echo "ok ($fake npm): $(grep -E "$must" "$WORK/out" | head -1)"
  fi
done <<'CASES'
offline|downloading @expo-google-fonts/space-grotesk@0\.4\.1 with npm failed.*npm said:|SHA-256
offline|^  npm error code ECONNREFUSED$|SHA-256
wrong-bytes|SpaceGrotesk_700Bold\.ttf in @expo-google-fonts/space-grotesk@0\.4\.1 does not match its pinned SHA-256|download.*failed
CASES
exit "$failures"
