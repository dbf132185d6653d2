// The browser rows of the performance table, each beside its floor in the same run,
// printed as one JSON line (scripts/perf.sh reads it).
//
//   node perf.mjs [BUILD_DIR]
//
// idle: CPU of the tab (its renderer and GPU processes) over 20 s on a still puzzle
//   screen (the day's gift taken, so its coin does not bounce; the sound device closed
//   after its silence), beside a second browser showing floor/idle.html (one
//   canvas drawn once).
// frame: a whole frame while a puzzle plays (a step and the full scene drawn and shown,
//   waited for with a one-pixel read), beside floor/frame.html (a canvas-sized picture
//   put on the canvas).
// load: a returning player's navigation to the welcome screen with nothing cached (no
//   HTTP cache, no service worker), beside floor/load.html (fetches and compiles the
//   same files, draws one frame); and the bytes on the wire the welcome screen waits
//   for (wire_bytes): all that came before it but what the page fetches in the
//   background once the start-up is over (the level pictures, the manifest and its
//   icon, the service worker), which wire_all_bytes counts too.
import { statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  acceptConsent, click, launch, openTab, serve, tabCpuSeconds, waitFor, waitForNode, storageIdle,
} from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] || join(here, '../../build/web'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { child: server, port } = await serve(buildDir, join(here, 'floor'));
const base = `http://127.0.0.1:${port}`;
const gameUrl = `${base}/?seed=1&now=2026-12-22%2010:00:00`;
const out = {};
const browsers = [];

// A cold start: no HTTP cache, no service worker or its cache (the saves stay).
async function forget(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.clearBrowserCache');
  await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'service_workers,cache_storage' });
  await cdp.detach();
}

// Bytes on the wire (headers and bodies as they came) per file of one page load.
async function countBytes(page) {
  const cdp = await page.createCDPSession();
  const urls = new Map(), bytes = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => bytes.set(urls.get(e.requestId), e.encodedDataLength));
  await cdp.send('Network.enable');
  return { bytes, stop: () => cdp.detach() };
}

try {
  const game = await launch(), floor = await launch();
  browsers.push(game, floor);
  const page = await openTab(game);
  const bare = await openTab(floor);

  // Idle: both browsers at once, so both see the same machine.
  await page.goto(gameUrl);
  await acceptConsent(page);
  await click(page, 'WelcomeScene/PlayButton');
  await waitFor(page, 'the first puzzle', (s) => s.screen === 'puzzle' && s.puzzle);
  await click(page, 'GameScene/TutorialPanel/Step1/Card/SkipButton');
  await click(page, 'GameScene/PlayPanel/FreeCoinPanel');
  await click(page, 'GameScene/DailyRewardDialog/Body/RollButton');
  await waitForNode(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[0]');
  await bare.goto(`${base}/idle.html`);
  await bare.waitForFunction(() => window.floorReady);
  await sleep(12000);
  const g0 = tabCpuSeconds(game), f0 = tabCpuSeconds(floor), t0 = Date.now();
  await sleep(20000);
  const g1 = tabCpuSeconds(game), f1 = tabCpuSeconds(floor), t1 = Date.now();
  out.idle_pct = (100 * (g1 - g0)) / ((t1 - t0) / 1000);
  out.idle_floor_pct = (100 * (f1 - f0)) / ((t1 - t0) / 1000);

  // Frame: a tile placed, then whole frames on demand, in turns with the floor's.
  await click(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[0]');
  await waitForNode(page, 'GameScene/PlayPanel/TrayPanel/LetterTile[1]');
  await bare.goto(`${base}/frame.html`);
  await bare.waitForFunction(() => window.floorReady);
  const frames = [], floors = [];
  for (let i = 0; i < 5; i++) {
    frames.push(await page.evaluate((n) => {
      const c = document.getElementById('canvas');
      // The game draws into the canvas's 2D context (WebGL only when that failed).
      const gl = c.getContext('webgl2') || c.getContext('webgl');
      const ctx = gl ? null : c.getContext('2d');
      const one = new Uint8Array(4);
      const t = performance.now();
      for (let k = 0; k < n; k++) {
        Module.ccall('quibbo_full_frame', null, [], []);
        if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, one);
        else ctx.getImageData(0, 0, 1, 1);
      }
      return (performance.now() - t) / n;
    }, 60));
    floors.push(await bare.evaluate((n) => window.floorFrameMs(n), 60));
  }
  out.frame_ms = median(frames);
  out.frame_floor_ms = median(floors);
  await storageIdle(page);

  // Load: cold starts of a returning player (the consent above is kept), in turns.
  const loads = [], loadFloors = [];
  for (let i = 0; i < 5; i++) {
    await forget(page);
    const counter = await countBytes(page);
    await page.goto('about:blank');
    await page.goto(gameUrl, { waitUntil: 'domcontentloaded' });
    const shown = await page.waitForFunction(() => {
      if (!window.quibboRunning) return false;
      const r = JSON.parse(Module.ccall('quibbo_node_rect', 'string', ['string'], ['WelcomeScene/PlayButton']));
      return r && r.active ? performance.now() : false;
    }, { polling: 10, timeout: 60000 });
    loads.push(await shown.jsonValue());
    if (i === 0) {
      // The background fetches start once the start-up is over: the level pictures are
      // waited for, so they are counted in wire_all_bytes.
      await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => /\/pictures\.data$/.test(e.name)),
        { polling: 50, timeout: 60000 });
      let sum = 0, all = 0, raw = 0;
      for (const [url, n] of counter.bytes) {
        all += n;
        const path = new URL(url).pathname;
        if (/\/(pictures\.(js|data)|sw\.js|manifest\.webmanifest|icons\/.*)$/.test(path)) continue;
        sum += n;
        raw += statSync(join(buildDir, path.endsWith('/') ? path + 'index.html' : path)).size;
      }
      out.wire_bytes = sum;
      out.wire_all_bytes = all;
      out.raw_bytes = raw;
    }
    await counter.stop();
    await forget(bare);
    await bare.goto(`${base}/load.html`);
    const done = await bare.waitForFunction(() => window.floorDoneMs || false, { polling: 10, timeout: 60000 });
    loadFloors.push(await done.jsonValue());
  }
  out.load_ms = median(loads);
  out.load_floor_ms = median(loadFloors);
  out.load_ratio = median(loads.map((l, i) => l / loadFloors[i]));
} finally {
  for (const b of browsers) await b.quibboClose();
  server.kill();
}
console.log(JSON.stringify(out));
