// What only the browser build has, in headless Chromium: a plain static server,
// offline play from the service worker, a clean update to a new version, saves
// that survive a closed tab, touch pinch on the map, the back gesture.
//
// usage: node tests/web/browser-tests.js [--only NAME]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const lib = require('./lib');

const argv = process.argv.slice(2);
const ONLY = argv.includes('--only') ? argv[argv.indexOf('--only') + 1] : '';
const SHOT = '--headless --backend software --seed 1 --frames 30 --screenshot /out/shot.png';

function assert(cond, what) { if (!cond) throw new Error(what); }

// A copy of build/web that a test may change (a new version) without touching the build.
function copyOfBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'geoquiz-web-copy-'));
  for (const f of fs.readdirSync(lib.WEB)) {
    const p = path.join(lib.WEB, f);
    if (fs.statSync(p).isFile() && !f.endsWith('.a') && !f.startsWith('.') && !/^(CMake|build\.ninja|cmake_|compile_)/.test(f)) {
      fs.copyFileSync(p, path.join(dir, f));
    }
  }
  fs.cpSync(path.join(lib.WEB, 'lazy'), path.join(dir, 'lazy'), { recursive: true });
  return dir;
}

// Waits until the service worker's cache holds every file lazy.json lists.
async function cachedEverything(context, url) {
  const { page } = await lib.open(context, url, { args: SHOT, files: { '/out/.keep': '' } });
  await page.waitForFunction(async () => {
    const names = (await caches.keys()).filter(n => n.startsWith('geoquiz-'));
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    const list = await cache.match('lazy.json');
    if (!list) return false;
    const kept = new Set((await cache.keys()).map(r => r.url));
    return Object.keys(await list.json()).every(p => kept.has(new URL(encodeURI(p.replace(/^\/assets\//, 'lazy/')), location.href).href));
  }, { timeout: 120000, polling: 500 });
  await page.close();
}

async function oneShot(context, url, args = SHOT) {
  const r = await lib.runOnce(context, url, args, { files: { '/out/.keep': '' }, collect: ['/out/shot.png'] });
  return r;
}

const POPUP = '#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content';
// A first start through the privacy questions to English, then quit: what a
// player has done once before the interactive tests start.
const FIRST_START = [
  'wait-for "#main_canvas/MyLoadScreen" inactive timeout 30',
  `wait-for "${POPUP}/GdprConfirmPopup/Confirm" interactable timeout 10`,
  `tap "${POPUP}/GdprConfirmPopup/Confirm"`,
  `wait-for "${POPUP}/GdprAdsPopup/No" interactable timeout 5`,
  `tap "${POPUP}/GdprAdsPopup/No"`,
  `wait-for "${POPUP}/LanguagesPopup/Language_english" interactable timeout 10`,
  `tap "${POPUP}/LanguagesPopup/Language_english"`,
  'wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 10',
  // Every question has its right answer alone, in the first place (key 1).
  `set-pref QuizGame_Levels_europe_Flag string ${JSON.stringify({ CurrentLevelIndex: 0, Levels:
    ['france', 'norway', 'italy', 'spain'].map(c => ({ CorrectAnswer: c, WrongAnswers: [], CorrectCountryImage: c })) })}`,
  'quit', ''].join('\n');

async function script(context, url, text, extra = '') {
  const r = await lib.runOnce(context, url, `--headless --seed 1 ${extra} --script /tests/s.txt`, { files: { '/tests/s.txt': text } });
  assert(r.exit === 0, `script exit ${r.exit}\n${text}\n${r.output}`);
  return r;
}

// The coin counter, read in the game scene by a one-shot run on what the last visits saved.
async function coins(context, url) {
  const text = ['wait-for "#main_canvas/AnswerBox/Answer0" interactable timeout 30', 'dump-tree', 'quit', ''].join('\n');
  const r = await script(context, url, text, '--category europe_Flag');
  const m = r.output.match(/TopBar\/Coins\/Text [^\n]*text="(\d+)"/);
  assert(m, 'no coin counter in the dump');
  return Number(m[1]);
}

// An interactive page (the real main loop, not a one-shot run).
async function play(context, url, args, viewport) {
  const { page, log } = await lib.open(context, url, { args, viewport });
  await page.waitForFunction(() => window.__geoquiz && window.__geoquiz.runtimeAt, { timeout: 60000 });
  return { page, log };
}

// The share of pixels that changed between two page screenshots.
async function changed(page, a, b) { return lib.pictureDifference(page, a, b, 16); }
let shots = 0;
async function shot(page) {
  const b = Buffer.from(await page.screenshot({ type: 'png' }));
  if (process.env.GEOQUIZ_WEB_SHOTS) fs.writeFileSync(path.join(process.env.GEOQUIZ_WEB_SHOTS, `shot${++shots}.png`), b);
  return b;
}
const settle = ms => new Promise(r => setTimeout(r, ms));

// A browser on a server of the build; with `played`, one first start (privacy
// questions, English, a one-answer queue) already saved in the context.
async function session(body, { played = true } = {}) {
  const server = await lib.serve();
  const browser = await lib.launch();
  try {
    const context = await browser.createBrowserContext();
    if (played) await script(context, server.url, FIRST_START);
    await body(context, server.url);
  } finally {
    await browser.close();
    server.stop();
  }
}

// The content server's tree (tools/build_server_tree.py) over HTTP, where a
// path can be made to answer something else: { status, body } or 'short' (a
// body cut off before its announced length). Cross-origin to the page: it sends
// what a CORS fetch from an isolated page needs.
async function contentServer(tree) {
  const faults = new Map();
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*',
                 'Cross-Origin-Resource-Policy': 'cross-origin' };
  const server = http.createServer((req, res) => {
    if (req.method === 'OPTIONS') { res.writeHead(204, cors); res.end(); return; }
    const where = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const fault = faults.get(where);
    if (fault === 'short') {
      res.writeHead(200, { ...cors, 'Content-Length': 4096 });
      res.write(Buffer.alloc(100));
      setTimeout(() => res.socket.destroy(), 50);
      return;
    }
    if (fault) { res.writeHead(fault.status, cors); res.end(fault.body); return; }
    const file = path.join(tree, where);
    if (where.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404, cors); res.end(); return; }
    res.writeHead(200, { ...cors, 'Content-Type': 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  return { url: `http://127.0.0.1:${server.address().port}`, faults, stop: () => server.close() };
}

// A zip whose one entry would land outside the folder it is unpacked into.
function escapingZip() {
  return execFileSync('python3', ['-c', `import io, sys, zipfile
b = io.BytesIO()
with zipfile.ZipFile(b, 'w') as z: z.writestr('../../escaped.json', '{}')
sys.stdout.buffer.write(b.getvalue())`]);
}

const FAILED_STEP = /Loading step failed: (\w+)/;
const PICTURE = '/Downloads/content/all_Flag/1.png';
const LOCALIZATIONS = '/Downloads/Android/details/localizations';
const SETTINGS = '/Downloads/Android/details/settings';
const RESOURCES_FAILED = 'Something went wrong while loading resources. Please try again later!';
const DATA_FAILED = 'Something went wrong while loading game data. Please try again later!';
// What a start from the content server shows when one thing goes wrong; the
// desktop build runs every case against the same server for comparison.
const REMOTE_FAULTS = [
  { name: 'no internet', internet: 'refused', message: 'Please check your internet connection and press Reload!' },
  { name: 'host refused', storage: 'refused',
    message: 'Something went wrong while establishing connection with the game host. Please try again later!' },
  { name: 'picture 404', fault: [PICTURE, { status: 404, body: '' }], message: RESOURCES_FAILED },
  { name: 'picture 500', fault: [PICTURE, { status: 500, body: 'oops' }], message: RESOURCES_FAILED },
  { name: 'picture not an image', fault: [PICTURE, { status: 200, body: '<html>moved</html>' }], message: RESOURCES_FAILED },
  { name: 'picture cut short', fault: [PICTURE, 'short'], message: RESOURCES_FAILED },
  { name: 'truncated zip', fault: [LOCALIZATIONS, { status: 200, body: Buffer.from('PK\x03\x04\x14\x00', 'latin1') }],
    message: DATA_FAILED },
  { name: 'zip entry leaving its folder', fault: [LOCALIZATIONS, { status: 200, body: escapingZip() }], message: DATA_FAILED },
  { name: 'settings not a zip', fault: [SETTINGS, { status: 200, body: 'not a zip at all' }],
    message: 'Something went wrong while loading game settings. Please try again later!' },
];

const TESTS = {
  // Any static host: python3 -m http.server sends no isolation headers; the
  // service worker supplies them (one reload on the first visit). After the first
  // screen it fetches every file the start package left out, and then the game
  // runs offline from its cache with the server gone: its first screen, and a
  // question whose flags no earlier run had shown, as one played online shows it.
  async 'plain static server, then offline'() {
    const dir = copyOfBuild();
    const server = await lib.serve({ dir, plain: true });
    const browser = await lib.launch();
    const question = '--headless --backend software --seed 1 --category asia_Flag --screenshot /out/shot.png';
    try {
      const online = await browser.createBrowserContext();
      await script(online, server.url, FIRST_START);
      const expected = (await oneShot(online, server.url, question)).files['/out/shot.png'];
      assert(expected, 'no screenshot of the question online');

      const context = await browser.createBrowserContext();
      const first = await oneShot(context, server.url);
      assert(first.exit === 0, `first visit on a plain server: exit ${first.exit}\n${first.output}`);
      assert(first.files['/out/shot.png'], 'first visit: no screenshot');
      await script(context, server.url, FIRST_START);
      await cachedEverything(context, server.url);
      server.stop();
      await new Promise(r => setTimeout(r, 300));
      const offline = await oneShot(context, server.url);
      assert(offline.exit === 0, `offline visit: exit ${offline.exit}\n${offline.output}`);
      assert(offline.files['/out/shot.png'], 'offline visit: no screenshot');
      const asked = await oneShot(context, server.url, question);
      assert(asked.files['/out/shot.png'], `offline question: no screenshot\n${asked.output}`);
      const page = await context.newPage();
      const diff = await lib.pictureDifference(page, asked.files['/out/shot.png'], expected);
      if (process.env.GEOQUIZ_WEB_SHOTS) { fs.writeFileSync(path.join(process.env.GEOQUIZ_WEB_SHOTS, 'online.png'), expected); fs.writeFileSync(path.join(process.env.GEOQUIZ_WEB_SHOTS, 'offline.png'), asked.files['/out/shot.png']); }
      assert(diff < 0.01, `the offline question differs from the online one in ${(diff * 100).toFixed(1)}% of channels\n${asked.output}`);
    } finally {
      await browser.close();
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // The answer's coins are committed when it settles and mirrored into
  // localStorage at once; a tab closed at the very moment of the tap, or a frame
  // or so later, must not lose them (IndexedDB's copy takes ~0.1 s).
  async 'closing the tab right after an answer keeps its coins'() {
    await session(async (context, url) => {
      for (const delay of [0, 50]) {
        const before = await coins(context, url);
        const { page, log } = await play(context, url, '--seed 1 --category europe_Flag');
        await page.waitForFunction(() => window.__geoquiz.settledAt, { timeout: 30000 });
        await page.focus('#canvas');
        await page.keyboard.press('1');
        if (delay) await new Promise(r => setTimeout(r, delay));
        await page.close({ runBeforeUnload: false });
        const after = await coins(context, url);
        assert(after > before, `closed ${delay} ms after the answer: coins ${before} before, ${after} after reopening\n` +
                               log.join('\n'));
      }
    });
  },

  // Remote content through the browser's fetch fails the way the desktop's
  // libcurl does: the same error popup for every fault.
  async 'remote content faults end as on the desktop'() {
    const tree = fs.mkdtempSync(path.join(os.tmpdir(), 'geoquiz-web-tree-'));
    execFileSync('python3', [path.join(lib.ROOT, 'tools', 'build_server_tree.py'), tree, '--max-levels', '2'], { stdio: 'ignore' });
    const content = await contentServer(tree);
    // A port just freed: nothing listens there, connections are refused.
    const closed = await new Promise(r => { const t = http.createServer().listen(0, '127.0.0.1', () => {
      const port = t.address().port; t.close(() => r(`http://127.0.0.1:${port}`)); }); });
    const at = (where, fallback) => where === 'refused' ? closed : fallback;
    const loading = JSON.parse(fs.readFileSync(path.join(lib.ROOT, 'assets', 'details', 'settings', 'Loading.json'), 'utf8'));
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'geoquiz-web-faults-'));
    try {
      await session(async (context, url) => {
        const problems = [];
        for (const c of REMOTE_FAULTS) {
          content.faults.clear();
          if (c.fault) content.faults.set(...c.fault);
          const settings = JSON.stringify({ ...loading, isContentStoredOnWebServer: true, httpStorageUrl: at(c.storage, content.url),
                                            checkInternetConnectionUrl: at(c.internet, content.url + '/Downloads/index.html') });
          const desk = path.join(work, c.name.replace(/\W+/g, '_'));
          fs.mkdirSync(path.join(desk, 'over', 'details', 'settings'), { recursive: true });
          fs.mkdirSync(path.join(desk, 'data'));
          fs.writeFileSync(path.join(desk, 'over', 'details', 'settings', 'Loading.json'), settings);
          // The browser plays it for real: a one-shot run never gives the page's
          // event loop back, where fetch() answers arrive. The step that failed is logged.
          const fresh = await context.browser().createBrowserContext();  // a first start each time
          const [web, desktop] = await Promise.all([
            (async () => {
              const { page, log } = await lib.open(fresh, url, {
                files: { '/over/details/settings/Loading.json': settings }, env: { GEOQUIZ_ASSETS: '/over:/assets:/assets-gen' } });
              for (let i = 0; i < 400 && !log.some(l => FAILED_STEP.test(l)); i++) await settle(100);
              await page.close();
              return log.join('\n');
            })(),
            lib.runDesktop(path.join(desk, 'data'), ['--headless', '--seed', '1', '--dump-tree'], {
              GEOQUIZ_ASSETS: [path.join(desk, 'over'), path.join(lib.ROOT, 'assets'), path.join(lib.ROOT, 'build', 'release', 'assets')].join(':') }),
          ]);
          await fresh.close();
          const w = (web.match(FAILED_STEP) || [])[1], d = (desktop.output.match(FAILED_STEP) || [])[1];
          const message = (desktop.output.match(/ErrorPopup\/Message [^\n]*text="([^"]*)"/) || [])[1];
          if (!d || w !== d || message !== c.message) {
            problems.push(`${c.name}: failed step ${w} in the browser, ${d} on the desktop showing "${message}"` +
                          (process.env.GEOQUIZ_WEB_VERBOSE ? '\n' + web : ''));
          }
        }
        assert(!problems.length, problems.join('\n'));
      }, { played: false });
    } finally {
      content.stop();
      fs.rmSync(tree, { recursive: true, force: true });
      fs.rmSync(work, { recursive: true, force: true });
    }
  },

  // Two fingers spread on a Map question zoom the map (the game's own pinch),
  // while the page itself stays at its scale and never scrolls.
  async 'pinch zooms the map, not the page'() {
    await session(async (context, url) => {
      const viewport = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
      const { page } = await play(context, url, '--seed 1 --category europe_Map', viewport);
      await settle(4000);
      const before = await shot(page);
      const cdp = await page.createCDPSession();
      const cx = 195, cy = 330;
      const touch = (type, d) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] :
        [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }] });
      await touch('touchStart', 20);
      for (let d = 25; d <= 120; d += 5) { await touch('touchMove', d); await settle(16); }
      await touch('touchEnd', 120);
      await settle(1500);
      const after = await shot(page);
      const scale = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
      assert(scale.scale === 1 && scale.x === 0 && scale.y === 0, `the page zoomed or scrolled: ${JSON.stringify(scale)}`);
      const diff = await changed(page, before, after);
      assert(diff > 0.05, `the map did not zoom: ${(diff * 100).toFixed(1)}% of the screen changed`);
    });
  },

  // The device's back gesture is a step back in the page's history: the game
  // takes it as its back key (the pause menu over a question), and the page stays.
  async 'back gesture is the back key'() {
    await session(async (context, url) => {
      const { page } = await play(context, url, '--seed 1 --category europe_Flag');
      await settle(3000);
      const here = page.url();
      const before = await shot(page);
      await page.evaluate(() => history.back());
      await settle(1500);
      const after = await shot(page);
      assert(page.url() === here, `the page went back to ${page.url()}`);
      const diff = await changed(page, before, after);
      assert(diff > 0.05, `nothing opened on the back gesture: ${(diff * 100).toFixed(1)}% changed`);
      // And a second back still lands in the game (the guard entry is put back).
      await page.evaluate(() => history.back());
      await settle(800);
      assert(page.url() === here && await page.evaluate(() => !!window.Module), 'the second back left the game');
    });
  },

  // A new version on the server: the running one is kept until the next start,
  // which takes the new one and drops the old cache.
  async 'update to a new version'() {
    const dir = copyOfBuild();
    const server = await lib.serve({ dir });
    const browser = await lib.launch();
    const version = () => fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const VERSION = '([^']+)'/)[1];
    try {
      const context = await browser.createBrowserContext();
      const v1 = version();
      assert((await oneShot(context, server.url)).exit === 0, 'version 1 did not run');
      // The new version: another page and another service worker version.
      const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(dir, 'index.html'), html.replace('<title>', '<meta name="geoquiz-build" content="2"><title>'));
      const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
      fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(`const VERSION = '${v1}'`, `const VERSION = '${v1}-2'`));
      // The next visit finds version 2 (it installs behind the page, or is taken at
      // start): whichever started, the run ends on it, never swapped mid-run.
      const { page, log } = await lib.open(context, server.url, { args: SHOT, files: { '/out/.keep': '' } });
      await page.waitForFunction(() => window.__geoquiz && window.__geoquiz.exit !== undefined, { timeout: 120000 });
      const during = await page.evaluate(() => window.__geoquiz.exit);
      assert(during === 0, `the visit during the update: exit ${during}\n${log.join('\n')}`);
      await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        if (!reg.waiting && reg.active && reg.active.scriptURL && !document.querySelector('meta[name=geoquiz-build]')) await reg.update();
        for (let i = 0; i < 600 && reg.installing; i++) await new Promise(r => setTimeout(r, 100));
      });
      await page.close();
      // The start after that runs version 2, and version 1's cache is gone.
      const r = await lib.open(context, server.url, { args: SHOT, files: { '/out/.keep': '' } });
      await r.page.waitForFunction(() => window.__geoquiz && window.__geoquiz.exit !== undefined, { timeout: 120000 });
      const seen = await r.page.evaluate(async () => ({
        marker: !!document.querySelector('meta[name=geoquiz-build]'),
        caches: await caches.keys(),
        exit: window.__geoquiz.exit,
      }));
      assert(seen.exit === 0, `version 2 exit ${seen.exit}\n${r.log.join("\n")}`);
      assert(seen.marker, 'version 2 was not taken at the next start');
      assert(seen.caches.length === 1 && seen.caches[0] === `geoquiz-${v1}-2`, `caches left: ${seen.caches}`);
    } finally {
      await browser.close();
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
};

(async () => {
  let passed = 0, failed = 0;
  for (const [name, test] of Object.entries(TESTS)) {
    if (ONLY && !name.includes(ONLY)) continue;
    const t0 = Date.now();
    try {
      await test();
      passed++;
      console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
  console.log(`browser tests: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
