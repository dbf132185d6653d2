// The browser build in headless Chromium, as the browser test and the performance
// figures drive it: the server, the browser, and the game's own view of itself (its
// state and its nodes, the same as a script's `dump` and `nodes`), so everything waits
// for the game rather than for the clock.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));

export const pageLines = [];  // the page's latest console lines, shown when a check fails
export function fail(message) {
  if (pageLines.length) console.error('last lines of the page:\n  ' + pageLines.join('\n  '));
  console.error('web test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}
export function check(condition, message) {
  if (!condition) fail(message);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  fail('no chromium on PATH (set CHROMIUM)');
}

// The page's server (serve.mjs) on a free port; `extra` is a second folder for files
// the build does not have (the floor pages of the performance figures).
export function serve(buildDir, extra) {
  return new Promise((done, error) => {
    const args = [join(here, 'serve.mjs'), buildDir, '0', ...(extra ? [extra] : [])];
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.once('data', (line) => {
      const m = /listening on (\d+)/.exec(String(line));
      if (m) done({ child, port: Number(m[1]) });
      else error(new Error('server said: ' + line));
    });
    child.once('exit', (code) => error(new Error('server exited with ' + code)));
  });
}

// A headless Chromium of its own profile (removed by close()).
export async function launch() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const profile = mkdtempSync(join(tmpdir(), 'quibbo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: 'new',
    userDataDir: profile,
    defaultViewport: { width: 450, height: 800, deviceScaleFactor: 1 },
    args: [
      '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--disable-gpu',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', ...(asRoot ? ['--no-sandbox'] : []),
    ],
  });
  browser.quibboClose = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A new tab whose errors and console lines are kept.
export async function openTab(browser) {
  const page = await browser.newPage();
  page.quibboErrors = [];
  page.on('pageerror', (e) => page.quibboErrors.push(e.message));
  page.on('console', (m) => {
    // A picture the screen asks for and the page does not have shows as a hole.
    if (m.text().includes('no picture for the emoji')) page.quibboErrors.push(m.text());
    pageLines.push(m.text());
    if (pageLines.length > 30) pageLines.shift();
  });
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's state (the JSON of a script's dump), null before the game runs.
export async function state(page) {
  const text = await page.evaluate(() => (window.quibboRunning ? Module.ccall('quibbo_state', 'string', [], []) : 'null'));
  return JSON.parse(text);
}

// What a script's `nodes` lists: every active node with its rect on the page (CSS
// pixels) and whether a tap at its centre reaches it; null before the game runs.
export async function nodes(page) {
  return page.evaluate(() => {
    if (!window.quibboRunning) return null;
    const list = JSON.parse(Module.ccall('quibbo_nodes', 'string', [], []));
    if (!list) return null;
    const c = document.getElementById('canvas').getBoundingClientRect();
    for (const n of list) n.x += c.left, n.y += c.top;
    return list;
  });
}

// Polls `probe` every 50 ms until `test` holds for what it returns.
async function until(what, probe, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await probe();
    if (last && test(last)) return last;
    await sleep(50);
  }
  fail(`timed out waiting for ${what}; last seen: ${JSON.stringify(last)}`);
}

export function waitFor(page, what, test, seconds = 30) {
  return until(what, () => state(page), test, seconds);
}

// The node at `path` once it takes taps and stands still (the same rect on three looks
// in a row): a screen sliding in or a tile flying has arrived.
export async function waitForNode(page, path, seconds = 30) {
  let rect = null, same = 0;
  return until(`${path} to take taps and stand still`, async () => {
    const n = (await nodes(page) || []).find((node) => node.path === path);
    const key = n && `${n.x},${n.y},${n.w},${n.h}`;
    same = n && n.tap && key === rect ? same + 1 : 0;
    rect = key;
    return n && { ...n, same };
  }, (n) => n.same >= 2, seconds);
}

// A click where the node is on the canvas, with the real mouse, once it takes taps.
export async function click(page, path) {
  const n = await waitForNode(page, path);
  await page.mouse.click(n.x + n.w / 2, n.y + n.h / 2);
}

// A first start asks for the terms and the ad consent, as it does for every new player.
// Returns when the terms showed (Date.now()).
export async function acceptConsent(page, shots) {
  const terms = 'PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton';
  const ads = 'PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton';
  await waitForNode(page, terms);
  const shown = Date.now();
  if (shots) await page.screenshot({ path: join(shots, 'terms.png') });
  await click(page, terms);
  await click(page, ads);
  return shown;
}

// Tray places that spell the answer: each letter's first tile not used yet.
export function tilesForAnswer(puzzle) {
  const used = new Set();
  const places = [];
  for (const letter of Array.from(puzzle.answer)) {
    if (letter === ' ' || letter === '^') continue;
    const i = puzzle.tray.findIndex((t, k) => t === letter && !used.has(k));
    check(i >= 0, `no tray tile for ${letter} in ${JSON.stringify(puzzle.tray)}`);
    used.add(i);
    places.push(i);
  }
  return places;
}

// From the welcome screen: opens the puzzle, skips a first start's tutorial, and plays
// it tile by tile, each tap once the tile has landed in its slot. Returns the puzzle.
export async function playPuzzle(page, { firstStart = false } = {}) {
  await click(page, 'WelcomeScene/PlayButton');
  const opened = await waitFor(page, 'a puzzle', (s) => s.screen === 'puzzle' && s.puzzle && !s.puzzle.solved);
  if (firstStart) await click(page, 'GameScene/TutorialPanel/Step1/Card/SkipButton');
  for (const place of tilesForAnswer(opened.puzzle)) {
    await click(page, `GameScene/PlayPanel/TrayPanel/LetterTile[${place}]`);
    await waitFor(page, `tray tile ${place} in its slot`, (s) => s.puzzle && s.puzzle.slots.includes(place), 10);
  }
  await waitFor(page, 'the solved puzzle', (s) => s.puzzle && s.puzzle.solved);
  return opened;
}

// Saves reach IndexedDB in the background; a reload waits until they are there.
export async function storageIdle(page) {
  await page.waitForFunction(() => window.quibboStorageIdle && window.quibboStorageIdle(), { timeout: 10000 });
}

// CPU seconds so far of a browser's renderer and GPU processes (every thread's run time
// from /proc's schedstat, in nanoseconds), the work a tab costs the machine.
export function tabCpuSeconds(browser) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(name)]);
    } catch { /* gone */ }
  }
  const runNs = (pid) => {
    let ns = 0;
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      try { ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]); } catch { /* gone */ }
    }
    return ns;
  };
  let ns = 0;
  const walk = (pid) => {
    for (const kid of children.get(pid) || []) {
      try {
        if (/--type=(renderer|gpu-process)/.test(readFileSync(`/proc/${kid}/cmdline`, 'utf8'))) ns += runNs(kid);
      } catch { /* gone */ }
      walk(kid);
    }
  };
  walk(browser.process().pid);
  return ns / 1e9;
}
