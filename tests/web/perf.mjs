// The browser rows of the performance table, each beside its floor in the same run,
// printed as one JSON line (scripts/perf.sh reads it).
//
//   node perf.mjs [BUILD_DIR]
//
// idle: CPU of the tab (its renderer and GPU processes) over 20 s on a still puzzle
//   screen (the day's gift taken, so its coin does not bounce; the sound device closed
//   after its silence), beside a second browser showing floor/idle.html (one WebGL
//   canvas drawn once).
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { acceptConsent, click, launch, openTab, serve, tabCpuSeconds, waitFor, waitForNode } from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] || join(here, '../../build/web'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const { child: server, port } = await serve(buildDir, join(here, 'floor'));
const base = `http://127.0.0.1:${port}`;
const out = {};
const browsers = [];
try {
  // Idle: both browsers at once, so both see the same machine.
  const game = await launch(), floor = await launch();
  browsers.push(game, floor);
  const page = await openTab(game);
  await page.goto(`${base}/?seed=1&now=2026-12-22%2010:00:00`);
  await acceptConsent(page);
  await click(page, 'WelcomeScene/PlayButton');
  await waitFor(page, 'the first puzzle', (s) => s.screen === 'puzzle' && s.puzzle);
  await click(page, 'GameScene/TutorialPanel/Step1/Card/SkipButton');
  await click(page, 'GameScene/PlayPanel/FreeCoinPanel');
  await click(page, 'GameScene/DailyRewardDialog/Body/RollButton');
  await waitForNode(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[0]');
  const bare = await openTab(floor);
  await bare.goto(`${base}/idle.html`);
  await bare.waitForFunction(() => window.floorReady);
  await sleep(12000);
  const g0 = tabCpuSeconds(game), f0 = tabCpuSeconds(floor), t0 = Date.now();
  await sleep(20000);
  const g1 = tabCpuSeconds(game), f1 = tabCpuSeconds(floor), t1 = Date.now();
  out.idle_pct = (100 * (g1 - g0)) / ((t1 - t0) / 1000);
  out.idle_floor_pct = (100 * (f1 - f0)) / ((t1 - t0) / 1000);
} finally {
  for (const b of browsers) await b.quibboClose();
  server.kill();
}
console.log(JSON.stringify(out));
