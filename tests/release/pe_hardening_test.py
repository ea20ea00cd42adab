#!/usr/bin/env python3
"""Checks the hardening of the executable that the release zip carries.

    pe_hardening_test.py --zip ZIP --version V --map LINKER-MAP

The PE header's DYNAMIC_BASE (with relocations to go with it), NX_COMPAT, NO_SEH and
TERMINAL_SERVER_AWARE; no section both writable and executable; the stack protector in
the code (the map names the guard's address, which each protected function reads); and
imports from the DLLs that Windows 10 loads only from its system folder (its KnownDLLs)
and COMCTL32, whose version 6 the manifest names.
"""
import argparse
import re
import struct
import sys
import unittest
import zipfile

ARGS = None

DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
NO_SEH = 0x0400
TERMINAL_SERVER_AWARE = 0x8000
RELOCS_STRIPPED = 0x0001
SCN_EXECUTE = 0x20000000
SCN_WRITE = 0x80000000
BASE_RELOC_DIRECTORY = 5
IMPORT_DIRECTORY = 1

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 10, and
# ntdll, which every process has before anything is searched.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "difxapi.dll",
    "gdi32.dll", "gdiplus.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll",
    "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "ws2_32.dll", "ntdll.dll",
}
# Comes through the manifest's side-by-side assembly, never from the program's folder.
MANIFEST_DLLS = {"comctl32.dll"}
# Each protected function reads the guard twice; the program's own code has about a
# hundred such functions, the run-time libraries (not protected) none.
MIN_GUARD_READS = 40


class Image:
    """The parts of a 32-bit PE image that the checks read."""

    def __init__(self, data):
        self.data = bytearray(data)
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        self.coff = pe + 4
        self.optional = self.coff + 20
        if struct.unpack_from("<H", data, self.optional)[0] != 0x10B:
            raise ValueError("not a 32-bit image")
        sections, optional_size = struct.unpack_from("<H12xH", data, self.coff + 2)
        self.section_table = self.optional + optional_size
        self.section_count = sections

    def characteristics(self):
        return struct.unpack_from("<H", self.data, self.coff + 18)[0]

    def dll_characteristics_offset(self):
        return self.optional + 70

    def dll_characteristics(self):
        return struct.unpack_from("<H", self.data, self.dll_characteristics_offset())[0]

    def image_base(self):
        return struct.unpack_from("<I", self.data, self.optional + 28)[0]

    def directory(self, index):
        return struct.unpack_from("<II", self.data, self.optional + 96 + 8 * index)

    def sections(self):
        """(name, virtual address, virtual size, raw offset, raw size, flags, header offset)."""
        for i in range(self.section_count):
            at = self.section_table + 40 * i
            name, vsize, vaddr, rsize, roff = struct.unpack_from("<8sIIII", self.data, at)
            flags = struct.unpack_from("<I", self.data, at + 36)[0]
            yield name.rstrip(b"\0").decode(), vaddr, vsize, roff, rsize, flags, at

    def offset_of(self, rva):
        for _, vaddr, vsize, roff, rsize, _, _ in self.sections():
            if vaddr <= rva < vaddr + max(vsize, rsize):
                return roff + rva - vaddr
        raise ValueError("RVA %#x lies in no section" % rva)

    def c_string(self, rva):
        at = self.offset_of(rva)
        return bytes(self.data[at:self.data.index(0, at)]).decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directory(IMPORT_DIRECTORY)
        names = []
        at = self.offset_of(rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, at + 12)[0]
            if name_rva == 0:
                return names
            names.append(self.c_string(name_rva))
            at += 20

    def guard_reads(self, guard_va):
        """How often the code names the guard's address."""
        address = struct.pack("<I", guard_va)
        return sum(bytes(self.data[roff:roff + rsize]).count(address)
                   for _, _, _, roff, rsize, flags, _ in self.sections() if flags & SCN_EXECUTE)


def hardening_faults(image, guard_va):
    """What the image lacks, as a list of texts; empty when it is hardened."""
    faults = []
    flags = image.dll_characteristics()
    for bit, name in ((DYNAMIC_BASE, "DYNAMIC_BASE"), (NX_COMPAT, "NX_COMPAT"),
                      (NO_SEH, "NO_SEH"), (TERMINAL_SERVER_AWARE, "TERMINAL_SERVER_AWARE")):
        if not flags & bit:
            faults.append("no " + name)
    relocs_rva, relocs_size = image.directory(BASE_RELOC_DIRECTORY)
    if image.characteristics() & RELOCS_STRIPPED or relocs_rva == 0 or relocs_size == 0:
        faults.append("no relocations")
    for name, _, _, _, _, section_flags, _ in image.sections():
        if section_flags & SCN_WRITE and section_flags & SCN_EXECUTE:
            faults.append("section %s is writable and executable" % name)
    if image.guard_reads(guard_va) < MIN_GUARD_READS:
        faults.append("no stack protector")
    return faults


def guard_address(map_text):
    match = re.search(r"(?m)^\s+0x([0-9a-f]+)\s+__stack_chk_guard$", map_text)
    if not match:
        raise ValueError("the map names no __stack_chk_guard")
    return int(match.group(1), 16)


class Hardening(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ARGS.zip) as archive:
            cls.exe = archive.read("quorvel-%s/quorvel.exe" % ARGS.version)
        with open(ARGS.map, encoding="utf-8", errors="replace") as f:
            cls.guard = guard_address(f.read())

    def test_the_released_program_is_hardened(self):
        self.assertEqual(hardening_faults(Image(self.exe), self.guard), [])

    def test_each_missing_protection_is_found(self):
        def flag_cleared(bit):
            def clear(image):
                at = image.dll_characteristics_offset()
                struct.pack_into("<H", image.data, at, image.dll_characteristics() & ~bit)
            return clear

        def relocations_dropped(image):
            struct.pack_into("<II", image.data, image.optional + 96 + 8 * BASE_RELOC_DIRECTORY, 0, 0)

        def code_made_writable(image):
            for name, _, _, _, _, flags, at in image.sections():
                if name == ".text":
                    struct.pack_into("<I", image.data, at + 36, flags | SCN_WRITE)

        def guard_elsewhere(image):
            return 0x7FFE0FF0  # an address no code reads

        cases = [(flag_cleared(DYNAMIC_BASE), "no DYNAMIC_BASE"),
                 (flag_cleared(NX_COMPAT), "no NX_COMPAT"),
                 (flag_cleared(NO_SEH), "no NO_SEH"),
                 (flag_cleared(TERMINAL_SERVER_AWARE), "no TERMINAL_SERVER_AWARE"),
                 (relocations_dropped, "no relocations"),
                 (code_made_writable, "section .text is writable and executable"),
                 (guard_elsewhere, "no stack protector")]
        for change, fault in cases:
            with self.subTest(fault):
                image = Image(self.exe)
                guard = change(image) or self.guard
                self.assertIn(fault, hardening_faults(image, guard))

    def test_imports_only_dlls_that_cannot_be_planted(self):
        dlls = Image(self.exe).imported_dlls()
        self.assertIn("comctl32.dll", {d.lower() for d in dlls})
        self.assertEqual([d for d in dlls if d.lower() not in KNOWN_DLLS | MANIFEST_DLLS], [])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--map", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
