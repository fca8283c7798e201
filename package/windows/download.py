#!/usr/bin/env python3
"""download.py - what a Windows user downloads: cszumra-VERSION-windows-x86_64.zip (the program,
the teacher's cszumra-results beside it, the users' README, the copyright) and the installer
cszumra-VERSION-windows-x86_64.msi (wixl).

Usage: download.py OUTDIR VERSION EXE RESULTS_EXE ICO PUBLISHER
The zip holds one folder of the same name; its text files have Windows line ends, the README its
version in place of @VERSION@. The zip's
entries carry the program's own time, so the same build makes the same zip.
"""
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def windows_text(path, out, version=None):
    """The text file at path with Windows line ends, @VERSION@ the version where given."""
    with open(path, "rb") as f:
        text = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if version:
        text = text.replace(b"@VERSION@", version.encode())
    with open(out, "wb") as f:
        f.write(text)
    return out


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__.strip())
    outdir, version, exe, results_exe, ico, publisher = sys.argv[1:]
    name = f"cszumra-{version}-windows-x86_64"
    readme = windows_text(os.path.join(HERE, "README.txt"), os.path.join(outdir, "README.txt"),
                          version)
    copyright_ = windows_text(os.path.join(HERE, "..", "copyright"),
                              os.path.join(outdir, "COPYRIGHT.txt"))
    stamp = time.localtime(os.path.getmtime(exe))[:6]
    zip_path = os.path.join(outdir, name + ".zip")
    with zipfile.ZipFile(zip_path + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for path, arcname in ((exe, "cszumra.exe"), (results_exe, "cszumra-results.exe"),
                              (readme, "README.txt"), (copyright_, "COPYRIGHT.txt")):
            entry = zipfile.ZipInfo(f"{name}/{arcname}", date_time=max(stamp, (1980, 1, 1, 0, 0, 0)))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            with open(path, "rb") as f:
                z.writestr(entry, f.read())
    os.replace(zip_path + ".tmp", zip_path)
    msi_path = os.path.join(outdir, name + ".msi")
    # wixl finds sources by names relative to where it runs, never by absolute ones.
    def near(path):
        return os.path.relpath(path, outdir)
    subprocess.run(["wixl", "-a", "x64", "-o", near(msi_path) + ".tmp",
                    "-D", f"Version={version}", "-D", f"Publisher={publisher}",
                    "-D", f"Exe={near(exe)}", "-D", f"ResultsExe={near(results_exe)}",
                    "-D", f"Ico={near(ico)}",
                    "-D", f"Readme={near(readme)}", "-D", f"Copyright={near(copyright_)}",
                    os.path.abspath(os.path.join(HERE, "cszumra.wxs"))], check=True, cwd=outdir)
    os.replace(msi_path + ".tmp", msi_path)
    print(zip_path)
    print(msi_path)


main()
