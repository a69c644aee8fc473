#!/usr/bin/env bash
# scripts/run --engine passes the engine a project first, wherever it stood among the engine
# options, then the default address and the options as given. A copy of the script runs in a
# folder of its own, with a cmake that only makes what the build would and an engine that writes
# its arguments, one per line.
#
#   ScriptRunEngineTests.sh <scripts/run>
set -euo pipefail

script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$script" "$work/tree/scripts/run"
cat > "$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
if [[ "$1" == "--build" ]]; then
    mkdir -p build/run/Applications/Palvo
    touch build/run/Palvo-9.1-9.1.8.0123456789.zip
    printf '#!/usr/bin/env bash\nprintf "%%s\\n" "$@"\n' > build/run/Applications/Palvo/Palvo
    chmod +x build/run/Applications/Palvo/Palvo
fi
STUB
chmod +x "$work/bin/cmake"

failures=0

# expect <expected arguments, joined by blanks> -- <arguments after --engine>
expect() {
    local expected="$1"
    shift 2
    local got
    got="$(PATH="$work/bin:$PATH" bash "$work/tree/scripts/run" --no-setup --engine "$@" 2>&1 | grep -v '^run: install file' | paste -sd ' ')"

    if [[ "$got" == "$expected" ]]; then
        echo "ok: $*"
    else
        echo "FAILED: --engine $*: expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

expect "--address 127.0.0.1" --
expect "X.project --address 127.0.0.1" -- X.project
expect "X.project --address 127.0.0.1 --port 6000" -- --port 6000 X.project
expect "X.project --address 127.0.0.1 --address 10.0.0.2" -- --address 10.0.0.2 X.project
expect "/a/Show.project --address 127.0.0.1 --port 6000" -- --port 6000 /a/Show.project
# An option's value is never taken for the project; a second project stays where it was (the
# engine refuses it).
expect "--address 127.0.0.1 --port 5.project" -- --port 5.project
expect "A.project --address 127.0.0.1 B.project" -- A.project B.project

exit $((failures > 0))
