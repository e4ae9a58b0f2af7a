"""Builds the demo data folder.

    python3 build.py <tools folder> <demo folder> <output folder>

The tools folder holds the project's vmopack and kzbwrite. Everything is made
in <output>/.stage and then moved into place: data/, sound/ and movie/ are
replaced as a whole, anything else in the output folder (save files, logs)
stays.
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gallery_demo  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402
import title_demo  # noqa: E402
import trial_demo  # noqa: E402
import adventure_demo  # noqa: E402

# Text sources (UTF-8, LF) and where their Shift-JIS CR LF copies go.
TEXT_ROOTS = {"interface": "data/interface", "scenario": "data/scenario"}

# Folders made for archives: folder below the stage -> (archive, format, packed)
ARCHIVES = {
    "archive/se": ("sound/se.dat", "pack", False),
    "archive/face": ("data/images/face.dat", "ex", True),
    "archive/button": ("data/images/button.dat", "dx", True),
}

# Text files stored in the scrambled form.
SCRAMBLED = ["data/interface/name_define.txt", "data/interface/sam_define.txt", "data/scenario/telop.ssf"]

def to_sjis(src, dst):
    with open(src, "rb") as f:
        text = f.read()
    if b"\r" in text:
        raise SystemExit(f"{src}: the sources end lines with LF only")
    text = text.replace(b"\n", b"\r\n")
    r = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=text, capture_output=True)
    if r.returncode != 0:
        raise SystemExit(f"{src}: not convertible to Shift-JIS: {r.stderr.decode(errors='replace')}")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst, "wb") as f:
        f.write(r.stdout)


def texts(demo, stage):
    for sub, target in TEXT_ROOTS.items():
        root = os.path.join(demo, "src", sub)
        for folder, _, files in os.walk(root):
            for name in files:
                src = os.path.join(folder, name)
                rel = os.path.relpath(src, root)
                to_sjis(src, os.path.join(stage, target, rel))


def run_all(jobs, stage, tools):
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
        futures = [pool.submit(job, stage, tools) for job in jobs]
        for f in futures:
            try:
                f.result()
            except subprocess.CalledProcessError as e:
                err = e.stderr.decode(errors="replace") if isinstance(e.stderr, bytes) else (e.stderr or "")
                raise SystemExit(f"make-demo: {' '.join(map(str, e.cmd))} failed\n{err}")


def main():
    tools_dir, demo, output = sys.argv[1:4]
    tools = {name: os.path.join(tools_dir, name) for name in ("vmopack", "kzbwrite")}
    stage = os.path.join(output, ".stage")
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)

    run_all(pictures.JOBS + sounds.JOBS + trial_demo.JOBS + gallery_demo.JOBS + title_demo.JOBS
            + adventure_demo.JOBS, stage, tools)
    run_all(gallery_demo.LATE_JOBS + sounds.LATE_JOBS, stage, tools)
    texts(demo, stage)

    for rel in SCRAMBLED:
        path = os.path.join(stage, rel)
        subprocess.run([tools["vmopack"], "vpk1", path, path + ".vpk"], check=True)
        os.replace(path + ".vpk", path)
    for folder, (archive, kind, packed) in ARCHIVES.items():
        cmd = [tools["vmopack"], "archive", kind] + (["--lzss"] if packed else [])
        target = os.path.join(stage, archive)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run(cmd + [target, os.path.join(stage, folder)], check=True)

    for top in ("data", "sound", "movie"):
        dst = os.path.join(output, top)
        shutil.rmtree(dst, ignore_errors=True)
        os.replace(os.path.join(stage, top), dst)
    shutil.rmtree(stage)


if __name__ == "__main__":
    main()
