// The browser build, played in headless Chromium as a player would: open the page, wait
// for the welcome screen, play the first puzzle by clicking its tray tiles, go on, check
// the coins, reload, and find the progress still there.
//
//   node play_test.mjs [BUILD_DIR] [SCREENSHOT_DIR]
//
// BUILD_DIR defaults to build/web; the browser is `chromium` on PATH, or $CHROMIUM.
// Prints one line of figures at the end; exits non-zero on the first failed check.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] || join(here, '../../build/web'));
const shots = resolve(process.argv[3] || join(here, '../../build/web-test'));
mkdirSync(shots, { recursive: true });

const pageLines = [];  // the page's latest console lines, shown when a check fails
function fail(message) {
  if (pageLines.length) console.error('last lines of the page:\n  ' + pageLines.join('\n  '));
  console.error('web test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}
function check(condition, message) {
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

// The page's server, on a free port.
function serve() {
  return new Promise((done, error) => {
    const child = spawn(process.execPath, [join(here, 'serve.mjs'), buildDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.once('data', (line) => {
      const m = /listening on (\d+)/.exec(String(line));
      if (m) done({ child, port: Number(m[1]) });
      else error(new Error('server said: ' + line));
    });
    child.once('exit', (code) => error(new Error('server exited with ' + code)));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own view of itself (the same JSON as a script's dump), once it runs.
async function state(page) {
  const text = await page.evaluate(() => (window.quibboRunning ? Module.ccall('quibbo_state', 'string', [], []) : 'null'));
  return JSON.parse(text);
}

async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await sleep(100);
  }
  fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// A click where the node is on the canvas, with the real mouse.
async function click(page, path) {
  const rect = await page.evaluate((p) => {
    const r = JSON.parse(Module.ccall('quibbo_node_rect', 'string', ['string'], [p]));
    if (!r) return null;
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { x: c.left + r.x + r.w / 2, y: c.top + r.y + r.h / 2, active: r.active };
  }, path);
  check(rect && rect.active, `no active node ${path} to click`);
  await page.mouse.click(rect.x, rect.y);
}

async function nodeActive(page, path) {
  return page.evaluate((p) => {
    if (!window.quibboRunning) return false;
    const r = JSON.parse(Module.ccall('quibbo_node_rect', 'string', ['string'], [p]));
    return Boolean(r && r.active);
  }, path);
}

// A first start asks for the terms and the ad consent, as it does for every new player.
async function acceptConsent(page) {
  const terms = 'PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton';
  const ads = 'PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton';
  const end = Date.now() + 30000;
  while (Date.now() < end && !(await nodeActive(page, terms))) await sleep(100);
  check(await nodeActive(page, terms), 'the terms panel did not show on a first start');
  const shown = Date.now();
  await page.screenshot({ path: join(shots, 'terms.png') });
  await click(page, terms);
  while (Date.now() < end && !(await nodeActive(page, ads))) await sleep(100);
  await click(page, ads);
  return shown;
}

// Tray places that spell the answer: each letter's first tile not used yet.
function tilesForAnswer(puzzle) {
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

// Saves reach IndexedDB in the background; a reload waits until they are there.
async function storageIdle(page) {
  await page.waitForFunction(() => window.quibboStorageIdle && window.quibboStorageIdle(), { timeout: 10000 });
}

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const { child: server, port } = await serve();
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

let figures = '';
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    pageLines.push(m.text());
    if (pageLines.length > 30) pageLines.shift();
  });

  const url = `http://127.0.0.1:${port}/?seed=1&now=2026-12-22%2010:00:00`;
  const t0 = Date.now();
  await page.goto(url);
  const toFirstScreen = (await acceptConsent(page)) - t0;
  await waitFor(page, 'the welcome screen', (s) => s.screen === 'welcome');
  const toWelcome = Date.now() - t0;
  await page.screenshot({ path: join(shots, 'welcome.png') });
  const start = await state(page);
  const coins0 = start.coins;

  await click(page, 'WelcomeScene/PlayButton');
  const opened = await waitFor(page, 'the first puzzle', (s) => s.screen === 'puzzle' && s.puzzle && s.gameIndex === 0);
  await sleep(800);  // the screen slides in
  await click(page, 'GameScene/TutorialPanel/Step1/Card/SkipButton');  // a first start's tutorial
  await sleep(100);
  for (const place of tilesForAnswer(opened.puzzle)) {
    await click(page, `GameScene/PlayPanel/TrayPanel/LetterTile[${place}]`);
    await sleep(350);  // each tile flies to its slot
  }
  await waitFor(page, 'the solved puzzle', (s) => s.puzzle && s.puzzle.solved);
  await sleep(600);
  await page.screenshot({ path: join(shots, 'solved.png') });

  await click(page, 'GameScene/PlayPanel/SolvedButtons/ContinueButton');
  const next = await waitFor(page, 'the next puzzle with the reward paid',
    (s) => s.gameIndex === 1 && s.coins > coins0 && s.puzzle && !s.puzzle.solved && s.puzzle.answer !== opened.puzzle.answer, 20);
  check(next.coins === coins0 + 3, `coins after one solve: ${next.coins}, expected ${coins0 + 3}`);
  await sleep(500);
  await page.screenshot({ path: join(shots, 'next.png') });
  await storageIdle(page);

  await page.reload();
  await waitFor(page, 'the welcome screen after a reload', (s) => s.screen === 'welcome');
  const back = await state(page);
  check(back.coins === next.coins, `coins after a reload: ${back.coins}, expected ${next.coins}`);
  await click(page, 'WelcomeScene/PlayButton');
  const resumed = await waitFor(page, 'the puzzle after a reload', (s) => s.screen === 'puzzle' && s.puzzle);
  check(resumed.gameIndex === 1, `position after a reload: ${resumed.gameIndex}, expected 1`);
  check(resumed.puzzle.answer === next.puzzle.answer, `the reloaded puzzle is another one: ${resumed.puzzle.answer} (${resumed.pack}), expected ${next.puzzle.answer} (${next.pack})`);
  await sleep(800);
  await page.screenshot({ path: join(shots, 'reloaded.png') });
  check(errors.length === 0, 'errors on the page: ' + errors.join('; '));
  figures = `first screen (terms) after ${toFirstScreen} ms, welcome after ${toWelcome} ms; coins ${coins0} -> ${next.coins}; position kept across a reload`;
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log('web test: passed: ' + figures);
