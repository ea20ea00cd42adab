#!/usr/bin/env python3
"""What each piece of a program costs in its file, from GNU ld's link map:

    link_map.py MAP [MEMBERS-OF-LIBRARY]

Sums the input sections that the linker kept (.text, .rdata, .eh_frame, .data and the
rest, .bss left out since it takes no room in the file) by piece: each object of the
program's own, each library, and libstdc++ split into its locale and stream machinery,
its string instantiations, the name demangler and the rest. With a library's file name
(libstdc++.a, libpthread.a) it lists that library's members instead, and which of the
program's objects or the library's own pulled each one in.
"""
import collections
import re
import signal
import sys

KINDS = (".text", ".rdata", ".eh_frame", ".data")
LOCALE = re.compile(r"locale|ctype|codecvt|numpunct|moneypunct|monetary|messages|time_members|"
                    r"collate|shim_facets|(^|-)ios|stream|istream|ostream|streambuf")
STRINGS = re.compile(r"string-inst")


def piece(path):
    """The piece an input file belongs to."""
    member = re.search(r"([^/]+\.a)\(([^)]+)\)$", path)
    if not member:
        return path.rsplit("/", 1)[-1]
    library, name = member.groups()
    if library.startswith("libquorvel") or library == "objects.a":
        return "own: " + name.split(".")[0]
    if library == "libstdc++.a":
        if name.startswith("cp-demangle"):
            return "libstdc++: name demangler"
        if LOCALE.search(name):
            return "libstdc++: locale and streams"
        if STRINGS.search(name):
            return "libstdc++: string instantiations"
        return "libstdc++: the rest"
    return library


def kept_sections(lines):
    """(output section kind, size, input file) for each input section the linker kept."""
    pending = None
    for line in lines:
        line = line.rstrip()
        whole = re.match(r"^ (\.\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if whole:
            yield whole.group(1), int(whole.group(2), 16), whole.group(3)
            pending = None
            continue
        name_only = re.match(r"^ (\.\S+)$", line)
        if name_only:
            pending = name_only.group(1)
            continue
        rest = re.match(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if rest and pending:
            yield pending, int(rest.group(1), 16), rest.group(2)
        pending = None


def kind_of(section):
    for kind in KINDS + (".bss",):
        if section.startswith(kind):
            return kind
    return "other"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with open(sys.argv[1], errors="replace") as f:
        text = f.read()
    head, _, memory_map = text.partition("Linker script and memory map")
    library = sys.argv[2] if len(sys.argv) == 3 else None
    sizes = collections.defaultdict(collections.Counter)
    for section, size, path in kept_sections(memory_map.splitlines()):
        kind = kind_of(section)
        if kind == ".bss":
            continue
        if library:
            member = re.search(r"([^/]+\.a)\(([^)]+)\)$", path)
            if not member or member.group(1) != library:
                continue
            key = member.group(2)
        else:
            key = piece(path)
        sizes[key][kind] += size
    pulled_by = {}
    if library:
        pulls = re.findall(r"^\S*" + re.escape(library) + r"\(([^)]+)\)\n\s+(\S+)\s+\((.*)\)$",
                           head, flags=re.M)
        pulled_by = {name: "%s (%s)" % (re.sub(r"^.*/", "", by), symbol)
                     for name, by, symbol in pulls}
    rows = sorted(((sum(c.values()), key, c) for key, c in sizes.items()), reverse=True)
    print("%-34s %8s %8s %8s %9s %7s %7s" % ("piece", "bytes", ".text", ".rdata", ".eh_frame",
                                             ".data", "other"))
    for total, key, c in rows:
        print("%-34s %8d %8d %8d %9d %7d %7d  %s" % (key[:34], total, c[".text"], c[".rdata"],
                                                   c[".eh_frame"], c[".data"], c["other"],
                                                   pulled_by.get(key, "")))
    print("%-34s %8d" % ("all kept sections", sum(r[0] for r in rows)))


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head
    main()
