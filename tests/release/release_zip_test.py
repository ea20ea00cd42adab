#!/usr/bin/env python3
"""Checks the release zip as a user receives it.

    release_zip_test.py --zip ZIP --version V --exe BUILT.EXE --license LICENSE
                        [--no-path PATH]... --facts FACTS-COMMAND...

One folder quorvel-V/ with quorvel.exe (the built one), readme.txt and license.txt; the
SHA-256 file beside the zip; the texts in code page 932 with CR LF only; the user guide's
sections, every start-up option with an example, every exit code and the size limits
(options, limits and exit codes as the program itself has them: the command after
--facts prints them); an executable without a build time or the build's folder names.
"""
import argparse
import hashlib
import re
import struct
import subprocess
import sys
import unittest
import zipfile

ARGS = None

SECTIONS = ["概要", "動作環境", "インストールとアンインストール", "使い方", "コマンドライン",
            "制限", "履歴", "著作権"]


def read_zip():
    with zipfile.ZipFile(ARGS.zip) as archive:
        return archive.infolist(), {i.filename: archive.read(i) for i in archive.infolist()}


def sections(text):
    """The user guide's "■" sections: name to body."""
    parts = re.split(r"^■(.+)$", text, flags=re.M)
    return {parts[i].strip(): parts[i + 1] for i in range(1, len(parts), 2)}


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.infos, cls.files = read_zip()
        cls.folder = "quorvel-%s/" % ARGS.version

    def test_holds_one_folder_with_the_program_guide_and_licence(self):
        self.assertEqual([i.filename for i in self.infos],
                         [self.folder + n for n in ("", "quorvel.exe", "readme.txt", "license.txt")])
        self.assertTrue(ARGS.zip.endswith("/quorvel-%s-win32.zip" % ARGS.version))

    def test_entries_carry_one_date_and_plain_attributes(self):
        self.assertEqual(len({i.date_time for i in self.infos}), 1)
        for info in self.infos:
            self.assertEqual(info.create_system, 0, info.filename)
            self.assertEqual(info.external_attr, 0x10 if info.is_dir() else 0x20, info.filename)

    def test_sha256_file_names_the_zip_and_its_digest(self):
        with open(ARGS.zip, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        with open(ARGS.zip + ".sha256", encoding="ascii") as f:
            self.assertEqual(f.read(), "%s  %s\n" % (digest, ARGS.zip.rsplit("/", 1)[1]))

    def test_program_is_the_built_one(self):
        with open(ARGS.exe, "rb") as f:
            self.assertEqual(self.files[self.folder + "quorvel.exe"], f.read())

    def test_program_carries_no_build_time(self):
        exe = self.files[self.folder + "quorvel.exe"]
        pe = struct.unpack_from("<I", exe, 0x3C)[0]
        self.assertEqual(exe[pe:pe + 4], b"PE\0\0")
        self.assertEqual(struct.unpack_from("<I", exe, pe + 8)[0], 0, "COFF header time stamp")

    def test_program_names_no_folder_of_the_build(self):
        exe = self.files[self.folder + "quorvel.exe"]
        for path in ARGS.no_path:
            for encoded in (path.encode(), path.encode("utf-16-le")):
                self.assertNotIn(encoded, exe, path)

    def test_licence_is_the_mit_licence_in_windows_text(self):
        with open(ARGS.license, encoding="utf-8") as f:
            licence = f.read()
        self.assertIn("Copyright (c) 2026 Quorvel developers", licence)
        self.assertTrue(licence.startswith("MIT License"))
        self.assertEqual(self.files[self.folder + "license.txt"],
                         licence.replace("\n", "\r\n").encode("ascii"))


class UserGuide(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, files = read_zip()
        cls.raw = files["quorvel-%s/readme.txt" % ARGS.version]
        cls.text = cls.raw.decode("cp932").replace("\r\n", "\n")
        cls.sections = sections(cls.text)
        output = subprocess.run(ARGS.facts, check=True, capture_output=True, text=True).stdout
        facts = [line.split() for line in output.splitlines()]
        cls.triggers = [f[1] for f in facts if f[0] == "trigger"]
        cls.limits = {f[1]: int(f[2]) for f in facts if f[0] == "limit"}
        cls.exit_codes = {int(f[1]) for f in facts if f[0] == "exit"}

    def test_decodes_as_code_page_932_with_cr_lf_only(self):
        self.raw.decode("cp932")  # strict
        self.assertEqual(self.raw.count(b"\r"), self.raw.count(b"\r\n"), "a CR without LF")
        self.assertEqual(self.raw.count(b"\n"), self.raw.count(b"\r\n"), "an LF without CR")
        self.assertTrue(self.raw.endswith(b"\r\n"))
        self.assertIn("ー", self.text)  # Japanese, not ASCII alone

    def test_has_the_sections_of_a_japanese_readme_in_order(self):
        self.assertEqual(list(self.sections), SECTIONS)

    def test_names_the_version_and_its_history(self):
        self.assertIn("Quorvel v%s\n" % ARGS.version, self.text)
        self.assertIn("v" + ARGS.version, self.sections["履歴"])

    def test_explains_every_start_up_option_with_an_example(self):
        options = [t for t in self.triggers if t.startswith("-")]
        # Both prefixes trigger each option.
        self.assertEqual(sorted(t[1:] for t in options),
                         sorted(t[1:] for t in self.triggers if t.startswith("/")))
        self.assertGreaterEqual(len(options), 10)
        body = self.sections["コマンドライン"]
        for option in options:
            entry = re.search(r"(?m)^ +%s" % re.escape(option), body)
            self.assertTrue(entry, "no entry for " + option)
            example = re.search(r"(?m)例: quorvel\.exe .*%s" % re.escape(option), body)
            self.assertTrue(example, "no example of " + option)
        self.assertIn("「/」", body)

    def test_explains_quoting(self):
        body = self.sections["コマンドライン"]
        self.assertIn('-i:"C:\\My Files\\in.txt"', body)
        self.assertIn("\\n", body)

    def test_lists_every_exit_code(self):
        body = self.sections["コマンドライン"]
        listed = body[body.index("終了コード:"):]
        codes = {int(m) for m in re.findall(r"(?m)^ {4}(\d+) {2,}\S", listed)}
        self.assertEqual(len(self.exit_codes), 6)
        self.assertEqual(codes, self.exit_codes)

    def test_says_where_the_settings_are_kept_and_the_size_limits(self):
        self.assertIn("quorvel.ini", self.sections["インストールとアンインストール"])
        self.assertEqual(set(self.limits), {"input-box", "file", "preview"})
        for name, value in self.limits.items():
            self.assertIn("{:,}".format(value), self.sections["制限"], name)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--no-path", action="append", default=[])
    parser.add_argument("--facts", nargs=argparse.REMAINDER, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
