#!/usr/bin/env python3
"""Lists the shipped code's try blocks that wrap a throwing symbol lookup.

A lookup that may miss has a Find... beside it that answers null or nothing
(FindFuturesSymbol, FindFuturesMonth, FindListedOptionChain, FindSymbolOfKey,
FindStrikeSeries ...): a catch around the throwing one that stands for "not
found" is a normal path taken through an exception. Such a try block fails
this check unless the allow-list below names its file and lookup with the
real failure the catch is for. An allow-list entry that matches nothing fails
too, so that the list shrinks as the code does.

Usage: LookupCatches.py ROOT   (exit 0 when every catch is accounted for)
"""
import os
import re
import sys

# The throwing lookups of the symbol database, its symbols, contract months,
# option chains and option series.
LOOKUPS = [
    "GetSymbol", "SymbolOfKey", "FuturesSymbolOf", "FuturesSymbolByText", "FindContract",
    "GetOptionsContracts", "FindOptionChain", "FindStrike", "FindNextStrike", "GetDefaultOption",
    "GetLastOption", "CreateSpreadSymbol", "BuildSpreadMonth", "ResolveContractText",
    "ReadContractElement", "GetIdBySymbol", "FindBySymbol", "FindByName", "FindDate", "GetAt",
]
LOOKUP_CALL = re.compile(r"(?<![\w:])(?:[\w:]*::)?(" + "|".join(LOOKUPS) + r")\s*\(")

# (file, lookup): the real failure its catch stands for.
ALLOWED = {
    ("trading/FuturesOrder.cpp", "ResolveContractText"):
        "book reading: an older book's contract text whose symbol the database lacks refuses the order "
        "block, which is logged as left out (the text is outside input)",
    ("trading/FuturesOrder.cpp", "BuildSpreadMonth"):
        "book reading: a spread text that does not parse or whose month cannot be built refuses the block",
    ("trading/FuturesOrder.cpp", "ReadContractElement"):
        "book reading: a contract element that does not parse or names no symbol refuses the block",
    ("trading/FuturesOptionOrder.cpp", "ReadContractElement"):
        "book reading: a contract element that does not parse or names no symbol refuses the block",
    ("trading/FuturesPhysicalOrder.cpp", "ReadContractElement"):
        "book reading: a contract element that does not parse or names no symbol refuses the block",
    ("trading/HedgeInfo.cpp", "ReadContractElement"):
        "book reading: a contract element that does not parse or names no symbol refuses the block",
    ("trading/AccountFills.cpp", "BuildSpreadMonth"):
        "a spread key that does not parse, or whose month cannot be inserted, is not replayed",
    ("trading/AccountOrderChanges.cpp", "BuildSpreadMonth"):
        "a spread key that does not parse, or whose month cannot be inserted, refuses the drag",
    ("trading/AccountOrderEntry.cpp", "BuildSpreadMonth"):
        "a spread key that does not parse, or whose month cannot be inserted, takes zeros",
}

# (file, lookup): catches that still stand for "not found" and are yet to be
# mended (the chart's data and study loading, the status texts, the options
# tab, the sample book, the database's own spread and rename paths). They
# pass, so that a new one fails; mend one and drop it here.
NOT_YET = {
    ("app/StatusTexts.cpp", "FindStrike"), ("app/StatusTexts.cpp", "GetAt"),
    ("chart/OrvaChartData.cpp", "CreateSpreadSymbol"), ("chart/OrvaChartData.cpp", "FindContract"),
    ("chart/OrvaChartData.cpp", "GetOptionsContracts"), ("chart/OrvaChartData.cpp", "GetSymbol"),
    ("chart/OrvaChartStudies.cpp", "FindNextStrike"), ("chart/OrvaChartStudies.cpp", "FindStrike"),
    ("chart/OrvaChartStudies.cpp", "GetAt"),
    ("chartview/ChartDrawPanelReports.cpp", "FindNextStrike"), ("chartview/ChartDrawPanelReports.cpp", "GetAt"),
    ("indicators/SeasonalStudy.cpp", "FindContract"),
    ("marketdata/SpreadNotation.cpp", "GetIdBySymbol"),
    ("marketdata/VSymbolDatabase.cpp", "GetSymbol"),
    ("marketdata/VSymbolDatabaseSpreads.cpp", "FindContract"), ("marketdata/VSymbolDatabaseSpreads.cpp", "GetSymbol"),
    ("panel/OptionsTab.cpp", "FindStrike"), ("panel/OptionsTab.cpp", "GetAt"),
    ("prefs/QuartzNinePage.cpp", "GetSymbol"),
    ("sampledata/SampleBook.cpp", "FindOptionChain"), ("sampledata/SampleBook.cpp", "FindStrike"),
    ("sampledata/SampleBook.cpp", "GetAt"),
}

SKIP_DIRS = {"qa", "bench", "testsupport", "testdata", ".git", "third_party"}


def shipped_sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(".cpp") or name.endswith(("_test.cpp", "_fuzz.cpp", "_bench.cpp")):
                continue
            yield os.path.normpath(os.path.join(rel, name))


def code_only(text):
    """The text with comments, strings and character literals blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def try_blocks(code):
    """(line of the try, body of the try block) for each try block."""
    for m in re.finditer(r"\btry\s*\{", code):
        depth, j = 1, m.end()
        while j < len(code) and depth:
            depth += {"{": 1, "}": -1}.get(code[j], 0)
            j += 1
        if re.match(r"\s*catch\b", code[j:]):
            yield code.count("\n", 0, m.start()) + 1, code[m.end():j - 1]


def main(root):
    found = []
    used = set()
    for path in shipped_sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = code_only(f.read())
        for line, body in try_blocks(code):
            lookups = sorted(set(LOOKUP_CALL.findall(body)))
            unexplained = [name for name in lookups if (path, name) not in ALLOWED and (path, name) not in NOT_YET]
            used.update((path, name) for name in lookups if (path, name) in ALLOWED or (path, name) in NOT_YET)
            if unexplained:
                found.append(f"{path}:{line}: a catch around {', '.join(unexplained)}: use the Find... "
                             f"that answers null (or name the real failure it is for in cmake/LookupCatches.py)")
    for entry in sorted((set(ALLOWED) | NOT_YET) - used):
        found.append(f"{entry[0]}: no catch around {entry[1]} any more: drop it from the allow-list")
    for line in found:
        print(line)
    if not found:
        print("no catch around a symbol lookup but those listed in cmake/LookupCatches.py")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
