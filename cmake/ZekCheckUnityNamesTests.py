#!/usr/bin/env python3
"""Runs cmake/ZekCheckUnityNames.py on small fixture sources and checks its verdicts.

    ZekCheckUnityNamesTests.py CHECKER WORK_DIR

Each case writes a few sources of one target under WORK_DIR, runs the checker on them and expects it
to pass, or to fail naming every given text (the file and line, and the name). Exits with 1 when a
verdict is not the expected one.
"""

import os
import subprocess
import sys


def run_case(checker, root, name, verdict, files, expect=()):
    os.makedirs(root, exist_ok=True)
    lines = []
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
        lines.append(f"FixtureTests\t{full}\n")
    groups = os.path.join(root, "groups.txt")
    with open(groups, "w", encoding="utf-8") as f:
        f.writelines(lines)

    result = subprocess.run([sys.executable, checker, groups], capture_output=True, text=True)
    output = result.stdout + result.stderr
    problems = []
    if verdict == "PASS" and result.returncode != 0:
        problems.append(f"expected to pass, failed with {result.returncode}")
    if verdict == "FAIL" and result.returncode != 1:
        problems.append(f"expected to fail with 1, ended with {result.returncode}")
    for text in expect:
        if text not in output:
            problems.append(f"the output lacks {text!r}")
    if problems:
        print(f"FAILED: {name}: " + "; ".join(problems) + "\nchecker output:\n" + output)
        return False
    print(f"passed: {name}")
    return True


HELPER_A = """#include <gtest/gtest.h>

namespace zek
{
namespace
{

/** Doubles. */
int twice (int x)
{
    return 2 * x;
}

TEST (FixtureA, Twice)
{
    EXPECT_EQ (twice (2), 4);
}

} // namespace
} // namespace zek
"""


def cases():
    yield ("Distinct names pass, and TEST macros, member definitions, PrintTo and operators are no names",
           "PASS", {
               "A.cpp": HELPER_A,
               "B.cpp": """namespace zek
{
namespace
{
struct Holder { int get() const; };
int Holder::get() const { return 1; }
void PrintTo (const Holder&, std::ostream*) {}
bool operator== (const Holder&, const Holder&) { return true; }
TEST (FixtureB, Twice) { EXPECT_EQ (Holder().get(), 1); }
}
}
""",
               "C.cpp": """namespace flox
{
void PrintTo (const int&, std::ostream*) {}
bool operator== (const Other&, const Other&) { return true; }
int Holder::get() const { return 2; }
/* int twice (int x) in a comment, and "int twice (int)" in a string, define nothing */
const char* text = "int twice (int x) { return x; }";
}
"""})

    yield ("A helper of the same name in the anonymous namespaces of one namespace fails, naming both files",
           "FAIL", {
               "A.cpp": HELPER_A,
               "B.cpp": "namespace zek\n{\nnamespace\n{\n\ndouble twice (double x) { return x + x; }\n\n}\n}\n",
           }, ["B.cpp:6: 'twice'", "namespace zek", "A.cpp:9"])

    yield ("The anonymous namespace and its named parent are one scope: a named helper clashes too",
           "FAIL", {
               "A.cpp": HELPER_A,
               "B.cpp": "namespace zek\n{\nint twice (int x);\nint twice (int x) { return x * 2; }\n}\n",
           }, ["'twice'"])

    yield ("The same name in other namespaces passes, and so do overloads within one file",
           "PASS", {
               "A.cpp": HELPER_A,
               "B.cpp": "namespace flox\n{\nnamespace\n{\nint twice (int x) { return x; }\n}\n}\n",
               "C.cpp": "namespace zek::other\n{\nint twice (int x) { return x; }\nint twice (double x) { return 0; }\n}\n",
           })

    yield ("Classes, structs, variables and constants of one name fail",
           "FAIL", {
               "A.cpp": "namespace\n{\nclass Recorder : public View\n{\n};\nconstexpr double pi = 3.14;\nstatic int counter = 0;\n}\n",
               "B.cpp": "namespace\n{\nstruct Recorder { int n; };\nconst double pi = 3.0;\nint counter { 1 };\n}\n",
           }, ["B.cpp:3: 'Recorder'", "B.cpp:4: 'pi'", "B.cpp:5: 'counter'", "the global namespace"])

    yield ("The enumerators of unscoped enumerations share the namespace; scoped ones do not",
           "FAIL", {
               "A.cpp": "namespace pglsl\n{\nenum : int\n{\n    plus = 1, minus = 2\n};\nenum class Kind { alpha, beta };\n}\n",
               "B.cpp": "namespace pglsl\n{\nenum Tokens { plus = 38, identifier = 142 };\nenum class Other { alpha };\n}\n",
           }, ["B.cpp:3: 'plus'"])

    yield ("The same alias or using-declaration twice passes",
           "PASS", {
               "A.cpp": "namespace graphics\n{\nusing Space = PixelColorSpace;\nusing test::parse;\ntemplate <class T> using Held = std::unique_ptr<T>;\n}\n",
               "B.cpp": "namespace graphics\n{\nusing Space = PixelColorSpace;\nusing test::parse;\nusing namespace zek;\n}\n",
           })

    yield ("An alias of another type, or a using-declaration beside a definition, fails",
           "FAIL", {
               "A.cpp": "namespace graphics\n{\nusing Space = PixelColorSpace;\nusing servicetest::RecordingView;\n}\n",
               "B.cpp": "namespace graphics\n{\nusing Space = OtherSpace;\nclass RecordingView : public View {};\n}\n",
           }, ["B.cpp:3: 'Space'", "B.cpp:4: 'RecordingView'"])

    yield ("Templates, typedefs and definitions inside extern \"C\" count",
           "FAIL", {
               "A.cpp": "template <typename Condition>\nbool pumpUntil (Condition done) { return done(); }\ntypedef int Count;\n",
               "B.cpp": "extern \"C\"\n{\nbool pumpUntil (int) { return true; }\n}\ntypedef long Count;\n",
           }, ["B.cpp:3: 'pumpUntil'", "B.cpp:5: 'Count'"])


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    checker, work = sys.argv[1], sys.argv[2]
    ok = True
    for number, case in enumerate(cases(), start=1):
        name, verdict, files = case[0], case[1], case[2]
        expect = case[3] if len(case) > 3 else ()
        ok = run_case(checker, os.path.join(work, f"case{number}"), name, verdict, files, expect) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
