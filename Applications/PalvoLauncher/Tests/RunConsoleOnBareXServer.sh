#!/usr/bin/env bash
# The program whole (console and launcher service) on a bare X server, run by xvfb-run: no window
# manager, no tray. It must start (the window-manager atoms JUCE needs are made by the program
# itself), keep running with its window shown, let a second instance ask its question, and end with
# 0 on SIGTERM.
#
#   RunConsoleOnBareXServer.sh PALVO_LAUNCHER_EXECUTABLE
set -u

executable="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
port=$((20000 + RANDOM % 20000))

"$executable" --address 127.0.0.1 --port "$port" --broadcast-host 127.0.0.1 --broadcast-port "$((port + 1))" &
pid=$!

# The launcher service listens once the console has started.
for _ in $(seq 1 600); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

# Let the console run its window for a while: a missing atom ends the process at its first use.
sleep 3

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended on its own, with $?" >&2
    exit 1
fi

# A second instance asks, in a modal box, whether to end the first one: JUCE's boxes use the
# window-manager protocols. It must be waiting there, not ended by an X error.
"$executable" --address 127.0.0.1 --port "$((port + 2))" --broadcast-host 127.0.0.1 --broadcast-port "$((port + 3))" &
second=$!
sleep 4

if ! kill -0 "$second" 2>/dev/null; then
    wait "$second"
    echo "the second instance ended instead of asking, with $?" >&2
    kill -KILL "$pid"
    exit 1
fi

kill -KILL "$second"
wait "$second" 2>/dev/null

kill -TERM "$pid"
wait "$pid"
status=$?

if [[ "$status" != 0 ]]; then
    echo "the program ended with $status after SIGTERM" >&2
    exit 1
fi
