#!/usr/bin/env python3
"""Names that two sources of one unity-built target define at the same namespace scope.

A target compiled in unity batches puts several of its sources in one unit, and which sources
share a unit changes whenever a source is added or removed. So every name that a source defines at
namespace scope (anonymous namespaces included: in one unit, the anonymous namespaces of all its
files are one) must differ from the names the target's other sources define there, or a later
addition breaks the build of files it never touched.

    ZekCheckUnityNames.py GROUPS_FILE

GROUPS_FILE holds one line per source, "<target>\\t<path>" (the sources that share batches). Prints
each name defined twice, with both places, and exits with 1 when there is any.

This is not a C++ parser: it reads tokens, follows braces and takes at namespace scope the names of
classes, structs, unions, enumerations and their unscoped enumerators, aliases, typedefs, functions
and variables. Macros in capitals (TEST, TEST_F...) are skipped, and so are using-declarations and
directives, out-of-class member definitions (A::f), operators and PrintTo, which are overloaded by
type on purpose. An alias (using Space = PixelColorSpace;) or a using-declaration (using test::parse;)
clashes only with another that names something else.
"""

import re
import sys
from collections import defaultdict

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<preprocessor>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<identifier>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punctuation>::|->|\.\.\.|[{}()\[\]<>;:=,&*~!+\-/%^|?.])
""", re.VERBOSE | re.DOTALL | re.MULTILINE)

KEYWORDS_BEFORE_NAMES = {
    "static", "inline", "constexpr", "const", "volatile", "extern", "thread_local", "unsigned", "signed",
    "mutable", "virtual", "explicit", "friend", "typename", "noexcept", "override", "final", "auto",
}


def tokens_of(text):
    """(kind, text, line) of each meaningful token."""
    line = 1
    result = []
    for match in TOKEN.finditer(text):
        kind = match.lastgroup if match.lastgroup != "delimiter" else "string"
        value = match.group(0)
        if kind not in ("space", "comment", "preprocessor"):
            if kind == "string":
                kind = "literal"
            result.append((kind, value, line))
        line += value.count("\n")
    return result


def skip_balanced(tokens, index, opening, closing):
    """The index just after the bracket that closes the one at index."""
    depth = 0
    while index < len(tokens):
        value = tokens[index][1]
        if value == opening:
            depth += 1
        elif value == closing:
            depth -= 1
            if depth == 0:
                return index + 1
        index += 1
    return index


def skip_template_header(tokens, index):
    """After "template <...>", counting angle brackets (parentheses and braces may hold '>')."""
    depth = 0
    while index < len(tokens):
        value = tokens[index][1]
        if value == "(":
            index = skip_balanced(tokens, index, "(", ")")
            continue
        if value == "<":
            depth += 1
        elif value == ">":
            depth -= 1
            if depth == 0:
                return index + 1
        index += 1
    return index


class Definitions:
    """Names defined or brought in at namespace scope in one file: (scope, name) -> (line, kind, detail).
    kind is "definition", "alias" (detail: the type it names) or "using" (a using-declaration; detail:
    what it names)."""

    def __init__(self, path):
        self.path = path
        self.names = {}

    def add(self, scope, name, line, kind="definition", detail=None):
        self.names.setdefault((scope, name), (line, kind, detail))


def clash(first, second):
    """Whether two (kind, detail) of one name at one scope cannot stand in one unit."""
    if first[0] in ("using", "alias") or second[0] in ("using", "alias"):
        return first != second  # the same alias or using-declaration twice is allowed
    # Two functions of one name clash too: even as overloads, a call with default arguments or
    # conversions that chose one of them in its own file can become ambiguous beside the other.
    return True


def statement_end(tokens, index):
    """The index after a statement at namespace scope: its ';', or the '}' of its body (and a ';' after it)."""
    while index < len(tokens):
        value = tokens[index][1]
        if value == ";":
            return index + 1
        if value == "(":
            index = skip_balanced(tokens, index, "(", ")")
            continue
        if value == "[":
            index = skip_balanced(tokens, index, "[", "]")
            continue
        if value == "{":
            index = skip_balanced(tokens, index, "{", "}")
            if index < len(tokens) and tokens[index][1] == ";":
                index += 1
            # A variable with a braced initialiser continues to its ';'; a body ends the statement.
            return index
        index += 1
    return index


def read_enumerators(tokens, index, scope, definitions):
    """The enumerators of the enumeration body that opens at index."""
    end = skip_balanced(tokens, index, "{", "}")
    expect_name = True
    depth = 0
    for kind, value, line in tokens[index + 1:end - 1]:
        if value in "([{":
            depth += 1
        elif value in ")]}":
            depth -= 1
        elif depth == 0 and value == ",":
            expect_name = True
        elif depth == 0 and expect_name and kind == "identifier":
            definitions.add(scope, value, line)
            expect_name = False
    return end


def declarator_name(tokens, begin, end):
    """The name a plain declaration (a function or a variable) defines, with its line; None to skip."""
    index = begin
    while index < end and tokens[index][1] == "[":
        index = skip_balanced(tokens, index, "[", "]")  # attributes
    if index >= end:
        return None
    kind, value, _ = tokens[index]
    if kind == "identifier" and value.isupper() and index + 1 < end and tokens[index + 1][1] == "(":
        return None  # a macro: TEST (...), INSTANTIATE_TEST_SUITE_P (...)
    if value in ("using", "static_assert", "friend", "extern", "template", "namespace", "typedef"):
        return None
    candidate = None
    angle = 0
    while index < end:
        kind, value, line = tokens[index]
        if value == "<":
            angle += 1
        elif value == ">":
            angle = max(0, angle - 1)
        elif angle == 0 and value in ("(", "=", "{", ";", "[", ":") :
            break
        elif angle == 0 and kind == "identifier" and value not in KEYWORDS_BEFORE_NAMES:
            if value == "operator":
                return None
            qualified = index > begin and tokens[index - 1][1] == "::"
            candidate = None if qualified else (value, line)
        index += 1
    if candidate is None or candidate[0] == "PrintTo":
        return None
    return candidate + ("definition", None)


def read_scope(tokens, index, end, scope, definitions):
    """Reads the declarations of a namespace body from index to end."""
    while index < end:
        kind, value, line = tokens[index]
        if value in (";", "}"):
            index += 1
            continue
        if value == "namespace":
            names = []
            cursor = index + 1
            while cursor < end and tokens[cursor][1] not in ("{", "=", ";"):
                if tokens[cursor][0] == "identifier":
                    names.append(tokens[cursor][1])
                cursor += 1
            if cursor < end and tokens[cursor][1] == "{":
                close = skip_balanced(tokens, cursor, "{", "}")
                # The anonymous namespaces of the files of one unit are one: they add no level.
                inner = "::".join([part for part in [scope] + names if part])
                read_scope(tokens, cursor + 1, close - 1, inner, definitions)
                index = close
            else:
                if names:
                    definitions.add(scope, names[0], line)
                index = statement_end(tokens, cursor)
            continue
        if value == "extern" and index + 1 < end and tokens[index + 1][0] == "literal":
            cursor = index + 2
            if cursor < end and tokens[cursor][1] == "{":
                close = skip_balanced(tokens, cursor, "{", "}")
                read_scope(tokens, cursor + 1, close - 1, scope, definitions)
                index = close
                continue
            index = cursor
            continue

        begin = index
        if value == "template":
            begin = skip_template_header(tokens, index + 1)
        stop = statement_end(tokens, begin)
        if begin < end:
            first = tokens[begin][1]
            if first in ("class", "struct", "union", "enum"):
                cursor = begin + 1
                if first == "enum" and cursor < end and tokens[cursor][1] in ("class", "struct"):
                    cursor += 1
                    scoped = True
                else:
                    scoped = False
                while cursor < end and tokens[cursor][1] == "[":
                    cursor = skip_balanced(tokens, cursor, "[", "]")
                name = None
                if cursor < end and tokens[cursor][0] == "identifier" and tokens[cursor][1] not in ("final",):
                    name = tokens[cursor]
                    cursor += 1
                # Only definitions: a body (or a base list, or final) follows the name.
                body = cursor
                while body < stop and tokens[body][1] not in ("{", ";", "("):
                    body += 1
                if body < stop and tokens[body][1] == "{":
                    if name is not None and not (cursor < end and tokens[cursor][1] == "<"):
                        definitions.add(scope, name[1], name[2])
                    if first == "enum" and not scoped:
                        read_enumerators(tokens, body, scope, definitions)
                    after = skip_balanced(tokens, body, "{", "}")
                    # "struct { ... } name;" declares a variable too.
                    if after < stop and tokens[after][0] == "identifier":
                        definitions.add(scope, tokens[after][1], tokens[after][2])
            elif first == "using" and begin + 2 < end and tokens[begin + 1][0] == "identifier" \
                    and tokens[begin + 2][1] == "=" and tokens[begin + 1][1] != "namespace":
                aliased = " ".join(t[1] for t in tokens[begin + 3:stop] if t[1] != ";")
                definitions.add(scope, tokens[begin + 1][1], tokens[begin + 1][2], "alias", aliased)
            elif first == "using" and begin + 1 < end and tokens[begin + 1][1] != "namespace":
                # A using-declaration (using test::parse;) brings a name in: the same one twice is fine.
                named = [t[1] for t in tokens[begin + 1:stop] if t[1] != ";"]
                if len(named) >= 3 and tokens[stop - 2][0] == "identifier":
                    target = "".join(named)
                    if not target.startswith("::"):
                        target = (scope + "::" if scope else "") + target
                    definitions.add(scope, tokens[stop - 2][1], tokens[stop - 2][2], "using", target)
            elif first == "typedef":
                names = [t for t in tokens[begin:stop] if t[0] == "identifier"]
                if names:
                    definitions.add(scope, names[-1][1], names[-1][2])
            else:
                name = declarator_name(tokens, begin, stop)
                if name is not None:
                    definitions.add(scope, *name)
        index = max(stop, index + 1)


def definitions_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        tokens = tokens_of(f.read())
    definitions = Definitions(path)
    read_scope(tokens, 0, len(tokens), "", definitions)
    return definitions


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    groups = defaultdict(list)
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                target, path = line.split("\t", 1)
                if path not in groups[target]:
                    groups[target].append(path)

    clashes = 0
    for target in sorted(groups):
        seen = {}
        for path in groups[target]:
            for (scope, name), (line, kind, detail) in sorted(definitions_of(path).names.items(),
                                                              key=lambda item: item[1][0]):
                key = (scope, name)
                if key in seen and seen[key][0] != path and clash(seen[key][2], (kind, detail)):
                    first_path, first_line, _ = seen[key]
                    where = "namespace " + scope if scope else "the global namespace"
                    print(f"{path}:{line}: '{name}' is also defined in {where} by {first_path}:{first_line}, "
                          f"another source of {target}'s unity batches: rename one")
                    clashes += 1
                else:
                    seen.setdefault(key, (path, line, (kind, detail)))
    if clashes:
        print(f"{clashes} name(s) defined twice at namespace scope in unity-built targets", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
