#!/usr/bin/env python3
"""The program users run holds none of the tests' code, told by where each
piece of it comes from, not by names known in advance:

1. No symbol the program defines is also defined by an object of the tests
   (qa/, testsupport/, the unit test programs, the fuzz targets): a unit of
   the test program compiled into the program's libraries shows so.
2. No symbol the program defines is used only by the tests: each function or
   object of the program's libraries that a test object refers to is referred
   to by an object that is not the tests' too (a relocation against it in any
   of them, its own object included: the test build does not inline; the
   build's other programs, the manual's and the sounds' writers, count). A test
   helper written into a shipped source, or a test unit moved into the
   program's libraries, shows so. What the program shipped before this check
   that only tests use is listed in shipped_test_only.txt, to shrink; an
   entry the program no longer holds so is named for taking off the list.
3. No line of the program's code comes from a file only tests use: the
   program's line tables name no file of qa/ or testsupport/ and no test or
   fuzz source (a header of theirs that a shipped source includes shows so).

Usage: shipped_symbols_test.py <program> <build folder> <source folder>
"""
import bisect
import os
import re
import subprocess
import sys


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


# Constructors and destructors are emitted in variants (complete, base,
# deleting) that one definition stands for; a reference to any is one to it.
VARIANT = re.compile(r"(C[123]|D[012])(?=[EI])")


def normal(symbol):
    return VARIANT.sub(lambda m: m.group(1)[0] + "X", symbol)


def ours(symbol):
    # The program's own names, in namespace orva (functions, data, statics of
    # its functions); the toolkit's, the library's and the sanitizers' are not
    # looked at.
    return "4orva" in symbol


def defined(path, strong_only):
    """The symbols an object, a library or the program defines (external ones)."""
    kinds = "TDBR" if strong_only else "TDBRWVui"
    out = set()
    for line in run("nm", "--defined-only", "--extern-only", path).splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] in kinds:
            out.add(parts[2])
    return out


def undefined(paths):
    out = set()
    for line in run("nm", "--undefined-only", *paths).splitlines():
        parts = line.split()
        if parts and parts[-1] != "U" and not parts[-1].endswith(":"):
            out.add(parts[-1])
    return out


def text_symbols(path):
    """For each object of an object file or library, the functions of its
    code section by offset: [(start, end, symbol)]."""
    members = {}
    member = os.path.basename(path)
    for line in run("llvm-nm", "--print-size", "--defined-only", path).splitlines():
        if line.endswith(":") and " " not in line:
            member = line[:-1]
            continue
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tT":
            start = int(parts[0], 16)
            members.setdefault(member, []).append((start, start + int(parts[1], 16), parts[3]))
    for functions in members.values():
        functions.sort()
    return members


def relocated(paths):
    """The symbols that the code and data of the objects refer to (not their
    debugging information or unwind tables). A function's reference to itself
    is left out: the address sanitizer writes each function's own address
    into the description of its stack frame."""
    out = set()
    header = re.compile(r"^(?:.*\((.+)\)|(.+)):\s+file format")
    for path in paths:
        functions = text_symbols(path)
        own = {m: {name for _, _, name in f} for m, f in functions.items()}
        member = os.path.basename(path)
        skip = False
        in_text = False
        for line in run("llvm-objdump", "-r", path).splitlines():
            m = header.match(line)
            if m:
                member = m.group(1) or os.path.basename(m.group(2))
                continue
            if line.startswith("RELOCATION RECORDS FOR ["):
                section = line[len("RELOCATION RECORDS FOR ["):-2]
                skip = section.startswith(".debug") or section.startswith(".eh_frame")
                in_text = section == ".text"
                continue
            if skip:
                continue
            parts = line.split()
            if len(parts) == 3 and re.fullmatch(r"[0-9a-f]{16}", parts[0]):
                target = re.sub(r"[-+]0x[0-9a-f]+$", "", parts[2])
                if in_text and target in own.get(member, ()):
                    # The function holding the reference: the last that starts at or before it.
                    at = int(parts[0], 16)
                    listed = functions.get(member, [])
                    i = bisect.bisect_right(listed, (at, float("inf"), "")) - 1
                    if i >= 0 and listed[i][0] <= at < listed[i][1] and listed[i][2] == target:
                        continue
                out.add(target)
    return out


def demangled(symbols):
    symbols = sorted(symbols)
    if not symbols:
        return {}
    # Variants were folded to "CX" and "DX"; demangled as the complete ones.
    names = run("c++filt", *[re.sub(r"([CD])X(?=[EI])", r"\g<1>1", s) for s in symbols]).splitlines()
    return dict(zip(symbols, names))


def build_objects(build):
    """The objects of the build: those of the tests, and all others (the
    program's libraries and the build's other programs)."""
    tests, others = [], []
    for root, dirs, files in os.walk(build):
        rel = os.path.relpath(root, build).split(os.sep)
        if "CMakeFiles" not in rel:
            continue
        at = rel.index("CMakeFiles")
        if at + 1 >= len(rel):
            continue
        target = rel[at + 1]
        folder = rel[:at]
        is_test = (target.endswith("_tests.dir") or target.endswith("_fuzz.dir") or folder[:1] == ["qa"]
                 or folder[:1] == ["testsupport"])
        (tests if is_test else others).extend(os.path.join(root, f) for f in files if f.endswith(".o"))
    return sorted(tests), sorted(others)


def test_only(path):
    """A file of the source tree that only tests use: one of qa/ or
    testsupport/, or a test or fuzz source."""
    return path.startswith(("qa/", "testsupport/")) or re.search(r"_(test|fuzz)\.cpp$", path) is not None


def line_table_files(program, source):
    """The files of the source tree that lines of the program's code come from."""
    out = set()
    dirs = []
    for line in run("llvm-dwarfdump", "--debug-line", program).splitlines():
        m = re.match(r'include_directories\[\s*(\d+)\] = "(.*)"', line.strip())
        if m:
            if m.group(1) == "0":
                dirs = []
            dirs.append(m.group(2))
            continue
        m = re.match(r'name: "(.*)"', line.strip())
        if m:
            name = m.group(1)
            pending = name
            continue
        m = re.match(r"dir_index: (\d+)", line.strip())
        if m and dirs:
            index = int(m.group(1))
            path = pending if os.path.isabs(pending) else os.path.join(dirs[index], pending)
            rel = os.path.relpath(os.path.normpath(path), source)
            if not rel.startswith(".."):
                out.add(rel)
    return out


def report(title, names):
    """Prints the title and the names; 1 when there are any."""
    if not names:
        return 0
    print(title)
    for name in sorted(names):
        print("  " + name)
    return 1


def main():
    program, build, source = sys.argv[1:4]
    source = os.path.realpath(source)
    status = 0

    shipped_strong = {s for s in defined(program, True) if ours(s)}
    shipped_all = {s for s in defined(program, False) if ours(s)}
    tests, others = build_objects(build)
    if not tests or not others:
        print("no objects of the tests and of the program found under " + build)
        return 1

    # 1. Defined by the tests' objects too.
    test_defined = set().union(*(defined(path, True) for path in tests))
    both = shipped_strong & {s for s in test_defined if ours(s)}
    status |= report("The program defines what objects of the tests define:", demangled(both).values())

    # 2. Used only by the tests.
    test_refs = {normal(s) for s in undefined(tests)}
    shipped_refs = {normal(s) for s in relocated(others)}
    candidates = {normal(s) for s in shipped_strong} & test_refs
    only_tests = demangled(candidates - shipped_refs)
    listed_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shipped_test_only.txt")
    with open(listed_file) as f:
        listed = {line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")}
    found = set(only_tests.values())
    status |= report("The program holds code that only the tests use (move it to qa/ or testsupport/):",
                     found - listed)
    # An entry the program no longer holds so is named, not failed: the
    # change that moved or used it need not be the one that edits the list.
    report("shipped_test_only.txt lists what the program no longer holds or now uses (take it off the list):",
           listed - found)

    # 3. Lines from files only tests use.
    lines_from = {f for f in line_table_files(program, source) if test_only(f)}
    status |= report("The program holds code from files only the tests use:", lines_from)

    if status == 0:
        print(f"the program's {len(shipped_all)} symbols of its own: none defined by the {len(tests)} objects of "
              f"the tests, none used by the tests alone beyond the {len(listed)} listed, no line from a file "
              "only tests use")
    return status


if __name__ == "__main__":
    sys.exit(main())
