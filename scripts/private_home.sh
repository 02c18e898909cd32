# Sourced by the bench and fuzz scripts: a home of their own for what they start, made fresh and
# removed when the script ends, so that nothing they run writes into the user's home.
KALVERO_PRIVATE_HOME=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-home-XXXXXX")
trap 'rm -rf "$KALVERO_PRIVATE_HOME"' EXIT
mkdir -p "$KALVERO_PRIVATE_HOME/.local/share" "$KALVERO_PRIVATE_HOME/.config" \
    "$KALVERO_PRIVATE_HOME/.cache" "$KALVERO_PRIVATE_HOME/runtime"
chmod 700 "$KALVERO_PRIVATE_HOME/runtime"
export HOME="$KALVERO_PRIVATE_HOME" XDG_DATA_HOME="$KALVERO_PRIVATE_HOME/.local/share"
export XDG_CONFIG_HOME="$KALVERO_PRIVATE_HOME/.config" XDG_CACHE_HOME="$KALVERO_PRIVATE_HOME/.cache"
export XDG_RUNTIME_DIR="$KALVERO_PRIVATE_HOME/runtime"
