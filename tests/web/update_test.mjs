// A new build of the page replaces the old one whole, as a player who keeps the game
// installed meets it: after a visit the server gets the next build (another page and
// its own service worker). The open game goes on with the old build's files from the
// old cache while the new worker fetches the new build into a cache of its own; once
// the old pages are closed the next start runs the new build, the old cache is gone,
// the progress is kept, and the new cache alone starts the game offline.
//
//   node update_test.mjs [BUILD_DIR]
//
// BUILD_DIR (default build/web) is copied to a temporary folder and changed there.
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { acceptConsent, check, launch, openTab, serve, state, storageIdle, waitFor } from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] || join(here, '../../build/web'));
const work = mkdtempSync(join(tmpdir(), 'quibbo-update-'));
const site = join(work, 'site');
cpSync(buildDir, site, { recursive: true });

// The next build: the page changed, and the worker that names its digest and a build
// of its own, as scripts/web.sh writes them. Compressed copies of the two would be sent
// in their place, so they go.
function makeNextBuild() {
  const page = readFileSync(join(site, 'index.html'), 'utf8').replace('</head>', '<meta name="build" content="next">\n</head>');
  check(page.includes('content="next"'), 'index.html has no </head>');
  writeFileSync(join(site, 'index.html'), page);
  const digest = createHash('sha256').update(page).digest('hex');
  const worker = readFileSync(join(site, 'sw.js'), 'utf8')
    .replace(/^const BUILD = '([0-9a-f]+)';/m, "const BUILD = 'next$1';")
    .replace(/\['index\.html', '[0-9a-f]+'\]/, `['index.html', '${digest}']`);
  check(worker.includes("const BUILD = 'next") && worker.includes(digest), 'sw.js is not laid out as web.sh writes it');
  writeFileSync(join(site, 'sw.js'), worker);
  for (const name of ['index.html', 'sw.js']) {
    for (const suffix of ['.br', '.gz']) rmSync(join(site, name + suffix), { force: true });
  }
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const runsNextBuild = (page) => page.evaluate(() => Boolean(document.querySelector('meta[name="build"][content="next"]')));

const { child: server, port } = await serve(site);
const browser = await launch();
let figures = '';
try {
  const url = `http://127.0.0.1:${port}/?seed=1&now=2026-12-22%2010:00:00`;
  let page = await openTab(browser);
  await page.goto(url);
  await acceptConsent(page);
  await waitFor(page, 'the welcome screen', (s) => s.screen === 'welcome');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const [oldCache, ...others] = await cacheNames(page);
  check(oldCache && others.length === 0, 'caches after a first visit: ' + JSON.stringify([oldCache, ...others]));
  const coins = (await state(page)).coins;
  await storageIdle(page);

  makeNextBuild();
  // Reloaded, the open game is still the old build, from the old cache; its worker's
  // update check finds the new one, which fetches the new build and then waits.
  await page.reload();
  await waitFor(page, 'the welcome screen, reloaded on the old build', (s) => s.screen === 'welcome');
  check(!(await runsNextBuild(page)), 'the open game mixed in a file of the next build');
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration && !registration.waiting && !registration.installing) await registration.update();
    return Boolean(registration && registration.waiting);
  }, { polling: 200, timeout: 30000 });
  const during = await cacheNames(page);
  check(during.length === 2 && during.includes(oldCache), 'caches while the next build waits: ' + JSON.stringify(during));
  await storageIdle(page);

  // The browser's own view of the workers: the waiting one takes over once the last page
  // of the old build is closed, and only then is the game opened again.
  const next = await openTab(browser);
  const workers = await next.createCDPSession();
  let versions = [];
  workers.on('ServiceWorker.workerVersionUpdated', (e) => {
    for (const v of e.versions) versions = [...versions.filter((w) => w.versionId !== v.versionId), v];
  });
  await workers.send('ServiceWorker.enable');
  await page.close();
  const end = Date.now() + 30000;
  while (!(versions.some((v) => v.status === 'activated') && !versions.some((v) => v.status === 'installed'))) {
    check(Date.now() < end, 'the waiting worker never took over: ' + JSON.stringify(versions.map((v) => v.status)));
    await new Promise((r) => setTimeout(r, 50));
  }
  await workers.detach();

  // No page of the old build is open: the next start is the new build, alone.
  page = next;
  await page.goto(url);
  await waitFor(page, 'the welcome screen of the next build', (s) => s.screen === 'welcome');
  check(await runsNextBuild(page), 'the start after the old pages closed is not the next build');
  await page.waitForFunction(async (old) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { polling: 200, timeout: 30000 }, oldCache);
  check((await state(page)).coins === coins, 'coins changed with the build');

  // The new cache alone starts it without a network.
  await page.setOfflineMode(true);
  server.kill();
  await page.reload();
  await waitFor(page, 'the welcome screen of the next build offline', (s) => s.screen === 'welcome');
  check(await runsNextBuild(page), 'offline, the start is not the next build');
  check(page.quibboErrors.length === 0, 'errors on the page: ' + page.quibboErrors.join('; '));
  figures = `${oldCache} replaced whole by ${(await cacheNames(page))[0]}; progress kept; the new cache starts offline`;
} finally {
  await browser.quibboClose();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log('web update test: passed: ' + figures);
