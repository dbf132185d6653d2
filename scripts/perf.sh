#!/usr/bin/env bash
# Measures the game's performance table and prints it: each figure beside its floor
# (the bare minimum of the same work, measured in the same run, so the ratio holds
# on a busy machine), the goal, and whether it is met.
#
#   scripts/perf.sh                 build, measure, print the table (a few minutes)
#   scripts/perf.sh --update-docs   also write it into docs/performance.md
#
# Needs Xvfb and strace (installed here, the perf set of scripts/install-deps.sh) for the window rows
# and the sync count. The browser rows are measured when the browser build exists
# (scripts/web.sh --build-only), in headless Chromium (tests/web/perf.mjs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update_docs=0
"$root/scripts/install-deps.sh" game perf
[ "${1:-}" = "--update-docs" ] && update_docs=1

"$root/scripts/build.sh" --target quibbo bench floor >/dev/null
build="$root/build"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The package as it ships: the .deb scripts/package.sh makes, read for its installed
# size and the size of the game's program in it.
echo "package (scripts/package.sh)..." >&2
"$root/scripts/package.sh" >/dev/null
deb="$(ls "$root"/build-package/quibbo_*.deb)"

echo "benchmarks (frame, save, tap, memory; the memory run takes about a minute)..." >&2
"$build/bench/bench" --benchmark_format=json \
  --benchmark_filter='BM_PuzzleFrameVsCopy|BM_SaveGameDataVsInPlaceWrite|BM_TapFrameBackgroundVsInFrameSave|BM_MemoryPuzzles10To100Drawn' \
  >"$work/bench.json" 2>/dev/null

# A virtual display for the window rows.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

echo "window, start-up and syncs..." >&2
DISPLAY="$display" SDL_AUDIODRIVER=dummy python3 - "$build" "$root" "$work" <<'PY' >"$work/window.json"
import json, os, re, shutil, statistics, subprocess, sys, tempfile, time
build, root, work = sys.argv[1:4]
quibbo = os.path.join(build, "quibbo")
floor = os.path.join(build, "bench", "floor")

def script(text):
    fd, path = tempfile.mkstemp(dir=work, suffix=".txt")
    os.write(fd, text.encode()); os.close(fd)
    return path

def fresh():
    return tempfile.mkdtemp(dir=work)

def cpu_ns(pid):
    total = 0
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            total += int(open(f"/proc/{pid}/task/{t}/schedstat").read().split()[0])
        except OSError:
            pass
    return total

out = {}
# A returning player: consent given and a first puzzle solved (the bot plays it).
played = fresh()
subprocess.run([quibbo, "--headless", "--data-dir", played, "--seed", "1", "--autoplay", "1"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

def returning():
    d = fresh()
    shutil.copytree(played, d, dirs_exist_ok=True)
    return d

# Idle: the puzzle screen standing still in a window, beside a bare SDL loop at 60 Hz.
idle = script("waitfor WelcomeScene/PlayButton\ntap WelcomeScene/PlayButton\nwait 45\nquit\n")
game = subprocess.Popen([quibbo, "--data-dir", returning(), "--seed", "1", "--script", idle],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
bare = subprocess.Popen([floor, "loop", "45"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(10)
g0, b0, t0 = cpu_ns(game.pid), cpu_ns(bare.pid), time.monotonic()
time.sleep(20)
g1, b1, t1 = cpu_ns(game.pid), cpu_ns(bare.pid), time.monotonic()
game.kill(); bare.kill(); game.wait(); bare.wait()
out["idle_pct"] = (g1 - g0) / ((t1 - t0) * 1e9) * 100
out["idle_floor_pct"] = (b1 - b0) / ((t1 - t0) * 1e9) * 100

def wall(cmd):
    t = time.monotonic()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.monotonic() - t

# Launch to the welcome screen drawn, in a window (the run ends one frame after it shows).
shown = script("waitfor WelcomeScene/PlayButton\nwait 0.01\nquit\n")
pairs = [(wall([quibbo, "--data-dir", returning(), "--seed", "1", "--script", shown]), wall([floor, "window"]))
         for _ in range(7)]
out["launch_s"] = statistics.median(a for a, _ in pairs)
out["launch_floor_s"] = statistics.median(b for _, b in pairs)

# Headless start to the welcome screen against loading the same libraries, starting
# SDL and reading the same files (those the game opens for reading, found with strace).
headless = [quibbo, "--headless", "--seed", "1", "--script", shown]
# Syncs of a first start: an empty data folder, the consent panels accepted.
consent = script("waitfor PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton\n"
                 "tap PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton\n"
                 "waitfor PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton\n"
                 "tap PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton\n"
                 "waitfor WelcomeScene/PlayButton\nquit\n")
trace = os.path.join(work, "trace")
subprocess.run(["strace", "-f", "-e", "trace=fsync,fdatasync,sync_file_range", "-o", trace, quibbo, "--headless",
                "--seed", "1", "--data-dir", fresh(), "--script", consent],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
syncs = sum(1 for line in open(trace) if re.search(r"\b(fsync|fdatasync|sync_file_range)\(", line) and "= 0" in line)
# The files a (returning) start opens for reading.
subprocess.run(["strace", "-f", "-e", "trace=openat", "-o", trace] + headless[:1] + ["--data-dir", returning()] +
               headless[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
files = []
for line in open(trace):
    m = re.search(r'openat\(AT_FDCWD, "([^"]+)", O_RDONLY[^)]*\) = \d+', line)
    if m:
        p = m.group(1)
        if not p.startswith(("/proc", "/sys", "/dev", "/etc", "/usr/lib", "/lib")) and ".so" not in p \
                and os.path.isfile(p) and p not in files:
            files.append(p)
out["cold_syncs"] = syncs
out["start_files"] = len(files)
pairs = [(wall(headless[:1] + ["--data-dir", returning()] + headless[1:]), wall([floor, "start"] + files))
         for _ in range(11)]
out["start_s"] = statistics.median(a for a, _ in pairs)
out["start_floor_s"] = statistics.median(b for _, b in pairs)
out["start_ratio"] = statistics.median(a / b for a, b in pairs)
print(json.dumps(out))
PY

# The browser rows, beside their floor pages (tests/web/floor/), when the page is built.
: >"$work/web.json"
if [ -f "$root/build/web/quibbo.wasm" ]; then
  echo "browser: idle, frame, load (about two minutes)..." >&2
  (cd "$root/tests/web" && { [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error >/dev/null; } &&
     node perf.mjs "$root/build/web") >"$work/web.json"
else
  echo "no browser build (scripts/web.sh --build-only): the browser rows are left out" >&2
fi

python3 - "$work/bench.json" "$work/window.json" "$deb" "$root" "$update_docs" "$work/web.json" <<'PY'
import json, os, platform, re, subprocess, sys, time
bench_file, window_file, deb, root, update, web_file = sys.argv[1:7]
bench = {b["name"].split("/")[0]: b for b in json.load(open(bench_file))["benchmarks"]}
w = json.load(open(window_file))

def c(name, counter):
    return bench.get(name, {}).get(counter, float("nan"))

# Installed-Size is in KiB; the program's size from the package's own listing.
size = int(subprocess.run(["dpkg-deb", "-f", deb, "Installed-Size"], capture_output=True, text=True,
                          check=True).stdout) * 1024
listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
binary = next(int(l.split()[2]) for l in listing.splitlines() if re.search(r"/games/quibbo$", l))
frame = c("BM_PuzzleFrameVsCopy", "frame_us") / 1000
copy = c("BM_PuzzleFrameVsCopy", "copy_us") / 1000
save_ratio = c("BM_SaveGameDataVsInPlaceWrite", "ratio")
tap = c("BM_TapFrameBackgroundVsInFrameSave", "background_worst_us") / 1000
growth = c("BM_MemoryPuzzles10To100Drawn", "growth_mib")

idle_ratio = w["idle_pct"] / w["idle_floor_pct"]
launch_ratio = w["launch_s"] / w["launch_floor_s"]
rows = [
    ("puzzle screen, update + full software draw 800x1280", f"{frame:.2f} ms",
     f"{copy:.2f} ms (one full-frame copy)", f"{frame / copy:.1f}x", "< 3 ms", frame < 3),
    ("idle CPU, windowed, still puzzle screen (Xvfb)", f"{w['idle_pct']:.2f} %",
     f"{w['idle_floor_pct']:.2f} % (window loop polling at 60 Hz, no drawing)", f"{idle_ratio:.2f}x",
     "<= 0.5x", idle_ratio <= 0.5),
    ("memory growth, autoplay with every frame drawn, puzzle 10 -> 100", f"{growth:.2f} MiB",
     f"{c('BM_MemoryPuzzles10To100Drawn', 'rss10_mib'):.1f} MiB resident at puzzle 10", "-", "< 1 MiB", growth < 1),
    ("one tap -> durable save", f"{c('BM_SaveGameDataVsInPlaceWrite', 'save_us'):.0f} us",
     f"{c('BM_SaveGameDataVsInPlaceWrite', 'in_place_us'):.0f} us (same bytes in place + fdatasync)",
     f"{save_ratio:.2f}x", "<= 1.2x", save_ratio <= 1.2),
    ("save work on the frame that takes the tap (worst)", f"{tap:.3f} ms",
     f"{c('BM_TapFrameBackgroundVsInFrameSave', 'in_frame_us') / 1000:.2f} ms (save inside the frame)", "-",
     "<= 1 ms", tap <= 1),
    ("process start -> welcome screen, headless, returning player", f"{w['start_s'] * 1000:.0f} ms",
     f"{w['start_floor_s'] * 1000:.0f} ms (libraries + SDL + {w['start_files']} files)", f"{w['start_ratio']:.2f}x",
     "<= 1.3x", w["start_ratio"] <= 1.3),
    ("syncs on a first start (consent accepted)", str(w["cold_syncs"]), "-", "-", "<= 3", w["cold_syncs"] <= 3),
    ("windowed under Xvfb: launch -> welcome drawn, returning player", f"{w['launch_s']:.3f} s",
     f"{w['launch_floor_s']:.3f} s (bare window shown once through its surface)", f"{launch_ratio:.1f}x",
     "<= 2x", launch_ratio <= 2),
    ("package: installed size of the .deb", f"{size / 1e6:.2f} MB", f"program {binary / 1e6:.2f} MB", "-",
     "<= 6 MB", size <= 6e6),
]
web = json.loads(open(web_file).read() or "null")
if web:
    idle = web["idle_pct"] / max(web["idle_floor_pct"], 0.05)  # below 0.05 % /proc's ticks say nothing
    rows += [
        ("browser: idle CPU of the tab (renderer + GPU), still puzzle screen", f"{web['idle_pct']:.2f} %",
         f"{web['idle_floor_pct']:.2f} % (a page with one canvas drawn once)", f"{idle:.1f}x", "<= 2x",
         idle <= 2),
        ("browser: bytes on the wire before the welcome screen (Brotli)", f"{web['wire_bytes'] / 1e6:.2f} MB",
         f"{web['raw_bytes'] / 1e6:.2f} MB (the same files uncompressed); {web['wire_all_bytes'] / 1e6:.2f} MB with "
         "the background fetches", "-", "<= 1.6 MB", web["wire_bytes"] <= 1.6e6),
        ("browser: navigation -> welcome, returning player, nothing cached", f"{web['load_ms']:.0f} ms",
         f"{web['load_floor_ms']:.0f} ms (fetch + compile the same files, one frame)", f"{web['load_ratio']:.1f}x",
         "<= 2x", web["load_ratio"] <= 2),
        ("browser: frame while a puzzle plays, whole redraw (software, 2D canvas)", f"{web['frame_ms']:.2f} ms",
         f"{web['frame_floor_ms']:.2f} ms (a canvas-sized picture put on a 2D canvas)",
         "-", "-", None),  # the browser takes a 2D frame almost for free: no ratio
    ]
history = [time.strftime('%Y-%m-%d', time.gmtime()), f"{frame:.2f} ms", f"{idle_ratio:.2f}x", f"{save_ratio:.2f}x",
           f"{w['start_ratio']:.2f}x", f"{launch_ratio:.1f}x", f"{size / 1e6:.2f} MB"]
lines = ["| figure | measured | floor | ratio | goal | result |", "|---|---|---|---|---|---|"]
lines += [f"| {r[0]} | {r[1]} | {r[2]} | {r[3]} | {r[4]} | {'-' if r[5] is None else 'pass' if r[5] else 'MISS'} |"
          for r in rows]
cpu = "unknown cpu"
try:
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
except OSError:
    pass
machine = (f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}; {cpu}, {os.cpu_count()} cores; "
           f"{platform.system()} {platform.release()}")
table = "\n".join(lines)
print(table)
print()
print("measured " + machine)
if update == "1":
    doc = os.path.join(root, "docs", "performance.md")
    text = open(doc).read() if os.path.exists(doc) else ""
    def put(text, start, end, body):
        block = f"{start}\n{body}\n{end}"
        if start in text and end in text:
            return text[:text.index(start)] + block + text[text.index(end) + len(end):]
        return text + "\n" + block + "\n"
    text = put(text, "<!-- perf table -->", "<!-- end perf table -->", f"{table}\n\nMeasured {machine}.")
    # The history: one line a measurement, the latest last, the last twelve kept.
    start, end = "<!-- perf history -->", "<!-- end perf history -->"
    head = ["| date | frame | idle | tap | start | launch | package |", "|---|---|---|---|---|---|---|"]
    rows_before = []
    if start in text and end in text:
        rows_before = [l for l in text[text.index(start):text.index(end)].splitlines()[3:] if l.startswith("| ")]
    rows_after = (rows_before + ["| " + " | ".join(history) + " |"])[-12:]
    text = put(text, start, end, "\n".join(head + rows_after))
    open(doc, "w").write(text)
PY
