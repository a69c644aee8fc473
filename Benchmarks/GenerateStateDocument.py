#!/usr/bin/env python3
"""Make one deterministic State-shaped document (~10 MB as JSON) in four syntaxes.

The tree: a root node and 7 more levels of nested nodes; every node has 3 to 12
named entries mixing integers, reals, short strings, booleans, class names,
weak pointers (uids of other nodes) and nested nodes. Most nested nodes carry a
class and a uid (a State owned pointer to a classed child); the rest are plain
structs (a State variables value with no class and no uid).

Files written into OUT_DIR:
  doc.json       compact UTF-8 JSON; class as "$class", uid as "$uid" (first keys)
  doc.msgpack    the same tree in MessagePack (str keys, float64 reals, uint64 uids)
  doc.state      the same tree in the State text syntax, multi-line
  doc.statebin   the same tree in the State binary syntax
  doc.meta.json  seed, counts and sizes

JSON and MessagePack cannot tell a class name or a weak pointer from a string or
an integer: there they are plain strings and unsigned integers.

The seed is STATE_DOCUMENT_SEED from the environment (20261213 without it). The
benchmark also reads two more documents of seeds of its own (4242 and 777, or
the default seed in place of one that STATE_DOCUMENT_SEED already names), so
that no figure holds for one document only: the build records the three seeds
in a file (rewritten only when they change, so that a new seed makes the
documents again) and makes the documents from it.

Usage: GenerateStateDocument.py OUT_DIR
       GenerateStateDocument.py --record-seeds SEEDS_FILE
       GenerateStateDocument.py --from-seeds SEEDS_FILE OUT_DIR OTHER_OUT_DIR...
"""
import json
import os
import struct
import sys

DEFAULT_SEED = 20261213
OTHER_SEEDS = (4242, 777, DEFAULT_SEED)              # the other documents': the first two that differ
LEVELS = [1, 10, 40, 160, 640, 2560, 10240, 40960]   # nodes per depth (10 x 4^(d-2)): ~10 MB of JSON
MAX_NESTED = 10                                       # at least 1 scalar entry stays
M64 = (1 << 64) - 1

NAMES = """name enabled opacity position scale rotation width height depth colour gain
volume speed offset start end duration index count mode blend layer source target media
file path label comment visible locked selected priority channel port address timeout
retries fadeIn fadeOut loop rate brightness contrast gamma hue saturation x y z alpha
anchor pivot origin size margin padding border radius font text value minimum maximum step
unit format frameRate resolution aspect crop mask key fill stroke weight group tag order
parent next previous state status flags options colour2 delay pan tilt zoom focus iris
shutter exposure latency bufferSize sampleRate bitDepth""".split()
CLASSES = """Layer Transform MediaClip Cue CueList Timeline Track Keyframe Screen Projector
Camera Light Colour Vector3 Matrix Output Input Mapping Mesh Surface Effect Parameter
Group Folder Device Machine Show Scene Preset Transition OwnedVector(Layer)
OwnedVector(Cue) WeakPointer(MediaClip) Range(Real)""".split()
WORDS = """main stage left right front back intro outro loop clip show scene cue media
screen wall floor blue red green white warm cold fast slow top bottom centre house
spot wash beam edge blend soft hard night day final test""".split()
EXOTIC = ["Café crème", "Übergang", "écran — gauche", "日本語", "Ñandú", "señal ±3 dB"]


class Rng:
    """splitmix64: the same numbers on every Python version."""

    def __init__(self, seed):
        self.s = seed & M64

    def u64(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & M64
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M64
        return z ^ (z >> 31)

    def below(self, n):
        return self.u64() % n

    def unit(self):
        return (self.u64() >> 11) * 2.0 ** -53

    def pick(self, seq):
        return seq[self.below(len(seq))]

    def shuffle(self, seq):
        for i in range(len(seq) - 1, 0, -1):
            j = self.below(i + 1)
            seq[i], seq[j] = seq[j], seq[i]

    def sample(self, seq, k):
        pool = list(seq)
        for i in range(k):
            j = i + self.below(len(pool) - i)
            pool[i], pool[j] = pool[j], pool[i]
        return pool[:k]


def skeleton(rng):
    """Nested-node count of every node, level by level: LEVELS[d] nodes at depth d + 1,
    each one under a parent drawn at random (at most MAX_NESTED per parent), so the size
    is set by LEVELS while parents get 0 to MAX_NESTED nested children (4 on average)."""
    per_level = []
    for parents, children in zip(LEVELS, LEVELS[1:] + [0]):
        counts = [0] * parents
        for _ in range(children):
            p = rng.below(parents)
            while counts[p] >= MAX_NESTED:
                p = rng.below(parents)
            counts[p] += 1
        per_level.append(iter(counts))
    return per_level


class Node:
    __slots__ = ("cls", "uid", "entries")   # entries: [(name, kind, value)]

    def __init__(self, cls, uid):
        self.cls, self.uid, self.entries = cls, uid, []


def make_doc(rng):
    shape = skeleton(rng)
    uids = []
    counts = {k: 0 for k in ("node", "struct", "int", "real", "str", "bool", "class", "weak")}

    def scalar(kind):
        if kind == "int":
            r = rng.below(100)
            if r < 50:
                return rng.below(100)
            if r < 75:
                return rng.below(200001) - 100000
            if r < 90:
                return rng.below(1 << 31)
            return rng.u64() - (1 << 63)
        if kind == "real":
            r = rng.below(10)
            if r < 4:
                return (rng.below(200001) - 100000) / 100.0
            if r < 8:
                return rng.unit() * 2000.0 - 1000.0
            return rng.unit()
        if kind == "str":
            r = rng.below(100)
            if r < 60:
                words = [rng.pick(WORDS) for _ in range(1 + rng.below(3))]
                words[0] = words[0].capitalize()
                if rng.below(2):
                    words.append(str(rng.below(100)))
                return " ".join(words)
            if r < 75:
                return "%s_%03d.%s" % (rng.pick(WORDS), rng.below(1000), rng.pick(["mov", "mp4", "png", "wav"]))
            if r < 85:
                return "C:\\Media\\%s %d\\%s.mov" % (rng.pick(WORDS).capitalize(), rng.below(20), rng.pick(WORDS))
            if r < 90:
                return 'Say "%s" now' % rng.pick(WORDS)
            return "%s %d" % (rng.pick(EXOTIC), rng.below(10))
        if kind == "bool":
            return rng.below(2) == 1
        if kind == "class":
            return rng.pick(CLASSES)
        if kind == "weak":
            return rng.pick(uids) if uids and rng.below(5) else 0
        raise ValueError(kind)

    scalar_kinds = ["int"] * 30 + ["real"] * 25 + ["str"] * 20 + ["bool"] * 10 + ["class"] * 8 + ["weak"] * 7

    def node(depth, classed):
        uid = 0
        if classed and (depth == 1 or rng.below(10) < 9):
            uid = rng.u64() or 1
            uids.append(uid)
        n = Node(rng.pick(CLASSES) if classed else None, uid)
        nested = next(shape[depth - 1])
        lo = max(3 - nested, 1)
        total = nested + lo + rng.below(12 - nested - lo + 1)
        kinds = ["node"] * nested + [rng.pick(scalar_kinds) for _ in range(total - nested)]
        rng.shuffle(kinds)
        for name, kind in zip(rng.sample(NAMES, total), kinds):
            if kind == "node":
                child_classed = rng.below(100) < 85
                counts["node" if child_classed else "struct"] += 1
                n.entries.append((name, kind, node(depth + 1, child_classed)))
            else:
                counts[kind] += 1
                n.entries.append((name, kind, scalar(kind)))
        return n

    counts["node"] += 1
    return node(1, True), counts


def to_json_obj(n):
    d = {}
    if n.cls:
        d["$class"] = n.cls
    if n.uid:
        d["$uid"] = n.uid
    for name, kind, v in n.entries:
        d[name] = to_json_obj(v) if kind == "node" else v
    return d


def msgpack(n, out):
    def put_str(s):
        b = s.encode()
        k = len(b)
        if k < 32:
            out.append(bytes([0xA0 | k]))
        elif k < 256:
            out.append(bytes([0xD9, k]))
        else:
            out.append(struct.pack(">BH", 0xDA, k))
        out.append(b)

    def put_int(v):
        if 0 <= v < 128:
            out.append(bytes([v]))
        elif -32 <= v < 0:
            out.append(struct.pack(">b", v))
        elif v >= 0:
            for code, fmt, lim in ((0xCC, ">BB", 1 << 8), (0xCD, ">BH", 1 << 16), (0xCE, ">BI", 1 << 32), (0xCF, ">BQ", 1 << 64)):
                if v < lim:
                    out.append(struct.pack(fmt, code, v))
                    return
        else:
            for code, fmt, lim in ((0xD0, ">Bb", 1 << 7), (0xD1, ">Bh", 1 << 15), (0xD2, ">Bi", 1 << 31), (0xD3, ">Bq", 1 << 63)):
                if v >= -lim:
                    out.append(struct.pack(fmt, code, v))
                    return

    def put_value(kind, v):
        if kind == "node":
            put_node(v)
        elif kind == "bool":
            out.append(b"\xc3" if v else b"\xc2")
        elif kind == "real":
            out.append(struct.pack(">Bd", 0xCB, v))
        elif kind in ("str", "class"):
            put_str(v)
        else:
            put_int(v)

    def put_node(n):
        k = len(n.entries) + (n.cls is not None) + (n.uid != 0)
        out.append(bytes([0x80 | k]) if k < 16 else struct.pack(">BH", 0xDE, k))
        if n.cls:
            put_str("$class")
            put_str(n.cls)
        if n.uid:
            put_str("$uid")
            put_int(n.uid)
        for name, kind, v in n.entries:
            put_str(name)
            put_value(kind, v)

    put_node(n)


def state_real(x):
    t = ("%.12f" % x)[:48]
    return t if "." in t else t + "."


def state_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def state_text(n, out, indent=0, owned=False):
    """Multi-line State text: "{" on the entry's line, one entry per line, "}" alone."""
    head = "=> " if owned else ""
    if n.cls:
        head += "'" + n.cls + " "
    if n.uid:
        head += "@%x " % n.uid
    out.append(head + "{\n")
    pad = "  " * (indent + 1)
    last = len(n.entries) - 1
    for i, (name, kind, v) in enumerate(n.entries):
        out.append(pad + name + " = ")
        if kind == "node":
            state_text(v, out, indent + 1, owned=v.cls is not None)
        elif kind == "int":
            out.append(str(v))
        elif kind == "real":
            out.append(state_real(v))
        elif kind == "str":
            out.append(state_string(v))
        elif kind == "bool":
            out.append("true" if v else "false")
        elif kind == "class":
            out.append(v)
        elif kind == "weak":
            out.append("-> @%x" % v if v else "-> nil")
        out.append(",\n" if i < last else "\n")
    out.append("  " * indent + "}")


T_BOOL, T_INT, T_REAL, T_STR, T_WEAK, T_OWNED, T_VARS, T_CLASS = 1, 2, 3, 4, 5, 6, 7, 8


def state_binary(n, out):
    def class_block(text):
        if text is None:
            out.append(b"\x00")
        elif "(" in text:                       # single-parameter template T(P)
            name, param = text[:-1].split("(", 1)
            out.append(b"\x01\x02" + name.encode() + b"\x00\x00\x01")
            out.append(struct.pack("<H", 1 | T_CLASS << 6) + b"\x00")
            class_block(param)
        else:
            out.append(b"\x01\x01" + text.encode() + b"\x00\x00\x00")

    def header(t, cls=None, uid=0):
        out.append(struct.pack("<H", 1 | t << 6 | (0x400 if uid else 0)))
        class_block(cls)
        if uid:
            out.append(struct.pack("<Q", uid))

    def put_node(n):
        header(T_VARS, n.cls, n.uid)
        out.append(struct.pack("<i", len(n.entries)))
        for name, kind, v in n.entries:
            out.append(name.encode() + b"\x00\x01")       # name, presence byte of the value
            if kind == "node":
                if v.cls is not None:
                    header(T_OWNED)
                    out.append(b"\x01")
                put_node(v)
            elif kind == "int":
                header(T_INT)
                out.append(struct.pack("<q", v))
            elif kind == "real":
                header(T_REAL)
                out.append(struct.pack("<d", v))
            elif kind == "str":
                header(T_STR)
                out.append(v.encode() + b"\x00")
            elif kind == "bool":
                header(T_BOOL)
                out.append(b"\x01" if v else b"\x00")
            elif kind == "class":
                header(T_CLASS)
                class_block(v)
            elif kind == "weak":
                header(T_WEAK)
                out.append(struct.pack("<Q", v))

    put_node(n)


def build_seed():
    text = os.environ.get("STATE_DOCUMENT_SEED", "").strip() or str(DEFAULT_SEED)
    try:
        seed = int(text)
    except ValueError:
        sys.exit("STATE_DOCUMENT_SEED must be a whole number, not %r" % text)
    if not 0 <= seed <= M64:
        sys.exit("STATE_DOCUMENT_SEED must fit in 64 bits without a sign, not %s" % text)
    return seed


NUM_DOCUMENTS = 3


def all_seeds():
    first = build_seed()
    return [first] + [s for s in OTHER_SEEDS if s != first][:NUM_DOCUMENTS - 1]


def record_seeds(path):
    text = "".join("%d\n" % seed for seed in all_seeds())
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read_seeds(path):
    with open(path) as f:
        seeds = [int(line) for line in f.read().split()]
    if len(seeds) != NUM_DOCUMENTS:
        sys.exit("%s must hold %d seeds" % (path, NUM_DOCUMENTS))
    return seeds


def write_document(seed, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    root, counts = make_doc(Rng(seed))

    files = {}
    files["doc.json"] = json.dumps(to_json_obj(root), ensure_ascii=False, separators=(",", ":")).encode()
    chunks = []
    msgpack(root, chunks)
    files["doc.msgpack"] = b"".join(chunks)
    chunks = []
    state_text(root, chunks)
    files["doc.state"] = ("".join(chunks) + "\n").encode()
    chunks = []
    state_binary(root, chunks)
    files["doc.statebin"] = b"".join(chunks)

    def depth(n):
        return 1 + max((depth(v) for _, k, v in n.entries if k == "node"), default=0)

    meta = {"seed": seed, "maxDepth": depth(root), "counts": counts,
            "entries": sum(v for k, v in counts.items()) - 1,
            "bytes": {name: len(data) for name, data in files.items()}}
    files["doc.meta.json"] = (json.dumps(meta, indent=1) + "\n").encode()
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
    print(json.dumps(meta))


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--record-seeds":
        record_seeds(args[1])
    elif len(args) == 2 + NUM_DOCUMENTS and args[0] == "--from-seeds":
        for seed, out_dir in zip(read_seeds(args[1]), args[2:]):
            write_document(seed, out_dir)
    elif len(args) == 1 and not args[0].startswith("--"):
        write_document(build_seed(), args[0])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
