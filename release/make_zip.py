#!/usr/bin/env python3
"""Writes the release zip and its SHA-256 file.

    make_zip.py --version 1.10 --date 2026-12-13 --exe quorvel.exe --readme readme.txt
                --license LICENSE --out-dir dist

The zip holds one folder, quorvel-VERSION/, with quorvel.exe, readme.txt and license.txt.
The texts are written for Japanese Windows: code page 932 with CR LF; "@VERSION@" in the
readme becomes the version. The zip is the same byte for byte whenever its inputs are:
fixed order, the release date as every file's time, fixed attributes and compression.
"""
import argparse
import datetime
import hashlib
import os
import sys
import zipfile

DOS_DIRECTORY = 0x10
DOS_ARCHIVE = 0x20


def windows_text(text):
    """The text as a Japanese Windows program reads it: CR LF and code page 932."""
    lines = text.replace("\r\n", "\n").split("\n")
    return "\r\n".join(lines).encode("cp932")  # strict: a character 932 lacks is an error


def entry(name, date, attributes, compression):
    info = zipfile.ZipInfo(name, date_time=(date.year, date.month, date.day, 0, 0, 0))
    info.create_system = 0  # MS-DOS: the external attributes are DOS attributes
    info.external_attr = attributes
    info.compress_type = compression
    return info


def write_zip(path, folder, files, date):
    with open(path, "wb") as raw, zipfile.ZipFile(raw, "w") as archive:
        archive.writestr(entry(folder + "/", date, DOS_DIRECTORY, zipfile.ZIP_STORED), b"")
        for name, data in files:
            archive.writestr(entry(folder + "/" + name, date, DOS_ARCHIVE, zipfile.ZIP_DEFLATED),
                             data, compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--version", "--date", "--exe", "--readme", "--license", "--out-dir"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    date = datetime.date.fromisoformat(args.date)
    with open(args.exe, "rb") as f:
        exe = f.read()
    with open(args.readme, encoding="utf-8") as f:
        readme = windows_text(f.read().replace("@VERSION@", args.version))
    with open(args.license, encoding="utf-8") as f:
        licence = windows_text(f.read())

    name = "quorvel-%s-win32.zip" % args.version
    os.makedirs(args.out_dir, exist_ok=True)
    zip_path = os.path.join(args.out_dir, name)
    write_zip(zip_path + ".part", "quorvel-" + args.version,
              [("quorvel.exe", exe), ("readme.txt", readme), ("license.txt", licence)], date)
    os.replace(zip_path + ".part", zip_path)
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    # The format of sha256sum, so that "sha256sum -c" checks it.
    with open(zip_path + ".sha256", "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, name))
    print("%s  %s" % (digest, zip_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
