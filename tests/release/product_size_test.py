#!/usr/bin/env python3
"""Checks that the released program stays lean and keeps every codec path.

    product_size_test.py --zip ZIP --objdump OBJDUMP

The program in the zip at most 400,000 bytes and the zip at most 200,000 bytes; the
program's code still holds its SSE4.1, AVX2 and AVX-512 codec paths, counted as
instructions in its disassembly: SSSE3/SSE4.1 instructions outside the VEX encoding, and
instructions that use ymm and zmm registers. The floors are the counts of the build these
limits were set on; a path that the compiler stopped generating, or that the linker
dropped, falls below them. The run-time library's default terminate handler, which brings
the name demangler, stays out.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

EXE_LIMIT = 400_000
ZIP_LIMIT = 200_000
FLOORS = {"sse41": 20, "ymm": 51, "zmm": 32}

# Instructions of SSSE3 and SSE4.1 (the encoder's and decoder's shuffles, blends and tests)
# in their legacy encoding: what only the SSE4.1 path is compiled to.
SSE41_MNEMONICS = {
    "pshufb", "pmaddubsw", "palignr", "pabsb", "pabsw", "pabsd", "psignb", "phaddw",
    "phaddd", "pmulhrsw", "pblendvb", "pblendw", "ptest", "pextrb", "pextrd", "pinsrb",
    "pinsrd", "pminub", "pminsb", "pmaxsb", "pminuw", "pmaxuw", "pminud", "pmaxud",
    "pminsd", "pmaxsd", "pmulld", "packusdw", "pcmpeqq", "pmovzxbw", "pmovzxbd",
    "pmovsxbw", "blendvps", "blendps",
}
ARGS = None


def program_bytes():
    with zipfile.ZipFile(ARGS.zip) as archive:
        [name] = [n for n in archive.namelist() if n.endswith("/quorvel.exe")]
        return archive.read(name)


def instruction_counts(exe):
    """Instructions per codec path in the disassembly of the program's bytes."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "quorvel.exe")
        with open(path, "wb") as f:
            f.write(exe)
        listing = subprocess.run([ARGS.objdump, "-d", "--no-show-raw-insn", path],
                                 check=True, capture_output=True, text=True).stdout
    counts = dict.fromkeys(FLOORS, 0)
    for line in listing.splitlines():
        fields = line.split("\t")
        if len(fields) < 2:
            continue
        instruction = fields[-1]
        mnemonic = instruction.split(" ", 1)[0]
        if mnemonic in SSE41_MNEMONICS:
            counts["sse41"] += 1
        if re.search(r"%ymm\d", instruction):
            counts["ymm"] += 1
        if re.search(r"%zmm\d", instruction):
            counts["zmm"] += 1
    return counts


class ProductSize(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.exe = program_bytes()

    def test_program_is_at_most_400000_bytes(self):
        self.assertLessEqual(len(self.exe), EXE_LIMIT)

    def test_zip_is_at_most_200000_bytes(self):
        self.assertLessEqual(os.path.getsize(ARGS.zip), ZIP_LIMIT)

    def test_the_library_terminate_handler_and_its_demangler_are_left_out(self):
        self.assertNotIn(b"terminate called after throwing", self.exe)

    def test_every_codec_path_is_in_the_program(self):
        counts = instruction_counts(self.exe)
        print("instructions per path:", counts, file=sys.stderr)
        for path, floor in FLOORS.items():
            self.assertGreaterEqual(counts[path], floor, path)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--objdump", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
