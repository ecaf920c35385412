// What only the browser build has, in headless Chromium: a plain static server,
// offline play from the service worker, a clean update to a new version, saves
// that survive a closed tab, touch pinch on the map, the back gesture.
//
// usage: node tests/web/browser-tests.js [--only NAME]
'use strict';
const fs = require('fs');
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
  return dir;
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

const TESTS = {
  // Any static host: python3 -m http.server sends no isolation headers; the
  // service worker supplies them (one reload on the first visit), and then the
  // game runs offline from its cache with the server gone.
  async 'plain static server, then offline'() {
    const dir = copyOfBuild();
    const server = await lib.serve({ dir, plain: true });
    const browser = await lib.launch();
    try {
      const context = await browser.createBrowserContext();
      const first = await oneShot(context, server.url);
      assert(first.exit === 0, `first visit on a plain server: exit ${first.exit}\n${first.output}`);
      assert(first.files['/out/shot.png'], 'first visit: no screenshot');
      server.stop();
      await new Promise(r => setTimeout(r, 300));
      const offline = await oneShot(context, server.url);
      assert(offline.exit === 0, `offline visit: exit ${offline.exit}\n${offline.output}`);
      assert(offline.files['/out/shot.png'], 'offline visit: no screenshot');
    } finally {
      await browser.close();
      server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // The answer's coins are committed when it settles and copied to IndexedDB at
  // once; a tab closed right after the tap must not lose them.
  async 'closing the tab right after an answer keeps its coins'() {
    await session(async (context, url) => {
      const before = await coins(context, url);
      const { page, log } = await play(context, url, '--seed 1 --category europe_Flag');
      await new Promise(r => setTimeout(r, 3000));
      await page.focus('#canvas');
      await page.keyboard.press('1');
      // Closed a quarter of a second after the tap, sooner than a hand gets from
      // the answer to the tab's close button; the copy to IndexedDB takes ~0.1 s.
      await new Promise(r => setTimeout(r, 250));
      await page.close({ runBeforeUnload: false });
      const after = await coins(context, url);
      assert(after > before, `coins ${before} before the answer, ${after} after reopening\n${log.join('\n')}`);
    });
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
