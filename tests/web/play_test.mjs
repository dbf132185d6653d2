// The browser build, played in headless Chromium as a player would: open the page, wait
// for the welcome screen, play the first puzzle by clicking its tray tiles, go on, check
// the coins, reload, and find the progress still there. Then as an installed app: the
// page meets the browser's installability criteria (a valid manifest, a service worker
// that controls it), and with the network cut (the browser offline and the server gone)
// a reload starts, plays the next puzzle and keeps its progress. On a phone's screen
// (three device pixels a pixel) the canvas has two, and taps land. Every step waits for
// the game's own state or nodes, never for a fixed time.
//
//   node play_test.mjs [BUILD_DIR] [SCREENSHOT_DIR]
//
// BUILD_DIR defaults to build/web; the browser is `chromium` on PATH, or $CHROMIUM.
// Prints one line of figures at the end; exits non-zero on the first failed check.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  acceptConsent, check, click, launch, openTab, playPuzzle, serve, state, storageIdle, waitFor, waitForNode,
} from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] || join(here, '../../build/web'));
const shots = resolve(process.argv[3] || join(here, '../../build/web-test'));
mkdirSync(shots, { recursive: true });

const { child: server, port } = await serve(buildDir);
const browser = await launch();
let figures = '';
try {
  const page = await openTab(browser);
  const url = `http://127.0.0.1:${port}/?seed=1&now=2026-12-22%2010:00:00`;
  const t0 = Date.now();
  await page.goto(url);
  const toFirstScreen = (await acceptConsent(page, shots)) - t0;
  await waitFor(page, 'the welcome screen', (s) => s.screen === 'welcome');
  const toWelcome = Date.now() - t0;
  await waitForNode(page, 'WelcomeScene/PlayButton');
  await page.screenshot({ path: join(shots, 'welcome.png') });
  const coins0 = (await state(page)).coins;

  const opened = await playPuzzle(page, { firstStart: true });
  await waitForNode(page, 'GameScene/PlayPanel/SolvedButtons/ContinueButton');
  await page.screenshot({ path: join(shots, 'solved.png') });

  await click(page, 'GameScene/PlayPanel/SolvedButtons/ContinueButton');
  const next = await waitFor(page, 'the next puzzle with the reward paid',
    (s) => s.gameIndex === 1 && s.coins > coins0 && s.puzzle && !s.puzzle.solved && s.puzzle.answer !== opened.puzzle.answer, 20);
  check(next.coins === coins0 + 3, `coins after one solve: ${next.coins}, expected ${coins0 + 3}`);
  await waitForNode(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[0]');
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
  await waitForNode(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[0]');
  await page.screenshot({ path: join(shots, 'reloaded.png') });

  // Installable: the worker the first visit registered is active and controls this page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  check(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'no service worker controls the page');
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'not installable: ' + JSON.stringify(installabilityErrors));
  const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
  check(data && manifestErrors.length === 0, 'manifest: ' + JSON.stringify(manifestErrors));
  const manifest = JSON.parse(data);
  check(manifest.name === 'quibbo' && manifest.display === 'standalone' && manifest.orientation === 'portrait',
    'manifest: ' + data);

  // A phone at three device pixels to one: the canvas has two (a whole frame is drawn in
  // software, and three would be more than twice the work), and taps still land.
  const phoneBrowser = await launch();
  try {
    const phone = await openTab(phoneBrowser);
    await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3 });
    await phone.goto(url);
    await acceptConsent(phone);
    await waitFor(phone, 'the welcome screen on a phone', (s) => s.screen === 'welcome');
    const [pixels, css] = await phone.evaluate(() => {
      const c = document.getElementById('canvas');
      return [[c.width, c.height], [c.clientWidth, c.clientHeight]];
    });
    check(pixels[0] === 2 * css[0] && pixels[1] === 2 * css[1],
      `canvas of ${pixels.join('x')} pixels for ${css.join('x')} at three device pixels a pixel, expected two`);
    await click(phone, 'WelcomeScene/PlayButton');
    await waitFor(phone, 'the first puzzle on a phone', (s) => s.screen === 'puzzle' && s.puzzle);
    check(phone.quibboErrors.length === 0, 'errors on the phone: ' + phone.quibboErrors.join('; '));
  } finally {
    await phoneBrowser.quibboClose();
  }

  // Offline: no network and no server; the reload starts from the worker's cache.
  await page.setOfflineMode(true);
  server.kill();
  await page.reload();
  await waitFor(page, 'the welcome screen offline', (s) => s.screen === 'welcome');
  check((await state(page)).coins === next.coins, 'coins offline differ');
  await playPuzzle(page);
  await waitForNode(page, 'GameScene/PlayPanel/SolvedButtons/ContinueButton');
  await page.screenshot({ path: join(shots, 'offline-solved.png') });
  await click(page, 'GameScene/PlayPanel/SolvedButtons/ContinueButton');
  const offline = await waitFor(page, 'the puzzle after it, offline', (s) => s.gameIndex === 2 && s.puzzle && !s.puzzle.solved, 20);
  await storageIdle(page);
  await page.reload();
  await waitFor(page, 'the welcome screen on a second offline start', (s) => s.screen === 'welcome');
  const kept = await state(page);
  check(kept.coins === offline.coins, `coins after an offline reload: ${kept.coins}, expected ${offline.coins}`);
  await click(page, 'WelcomeScene/PlayButton');
  const again = await waitFor(page, 'the puzzle after an offline reload', (s) => s.screen === 'puzzle' && s.puzzle);
  check(again.gameIndex === 2, `position after an offline reload: ${again.gameIndex}, expected 2`);
  check(page.quibboErrors.length === 0, 'errors on the page: ' + page.quibboErrors.join('; '));
  figures = `first screen (terms) after ${toFirstScreen} ms, welcome after ${toWelcome} ms; coins ${coins0} -> ${next.coins}; ` +
    `position kept across a reload; installable; a phone at 3x drew at 2x; offline: started, solved a puzzle (coins ${offline.coins}), kept it across a reload`;
} finally {
  await browser.quibboClose();
  server.kill();
}
console.log('web test: passed: ' + figures);
