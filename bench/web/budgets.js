// The browser build's budgets, measured in headless Chromium on loopback at a
// phone's viewport (390 x 844 CSS pixels, device pixel ratio 3): time to a usable
// first screen on a first and on a returning visit, bytes on the wire on the
// first visit, main-thread CPU per frame on a question, memory over 50 questions.
//
// usage: node bench/web/budgets.js [--plain] [--dir DIR]   (after scripts/build-web;
// --plain: python3 -m http.server instead of scripts/serve-web, i.e. no gzip, no
// headers; --dir: another build than build/web, e.g. an older one to compare)
'use strict';
const path = require('path');
const lib = require(path.join(__dirname, '..', '..', 'tests', 'web', 'lib.js'));

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const POPUP = '#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content';
const plain = process.argv.includes('--plain');
const dir = process.argv.includes('--dir') ? path.resolve(process.argv[process.argv.indexOf('--dir') + 1]) : lib.WEB;

// Counts what crosses the network (compressed, as sent) for one page.
async function meter(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const m = { bytes: 0, requests: 0, byUrl: {} };
  cdp.on('Network.loadingFinished', e => { m.bytes += e.encodedDataLength; m.requests++; });
  cdp.on('Network.responseReceived', e => { m.byUrl[e.requestId] = e.response.url; });
  return m;
}

async function visit(context, url, args = '') {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const net = await meter(page);
  await page.goto(url + (args ? '?args=' + encodeURIComponent(args) : ''), { waitUntil: 'load' });
  await page.waitForFunction(() => window.__geoquiz && window.__geoquiz.settledAt, { timeout: 60000, polling: 50 });
  // The page's clock starts at navigation; a first visit on a plain host reloads once.
  const t = await page.evaluate(() => ({
    settled: window.__geoquiz.settledAt, main: window.__geoquiz.runtimeAt, marks: window.__geoquiz.marks,
    // When each of the game's files had arrived (from the network or the service worker's cache).
    files: Object.fromEntries(performance.getEntriesByType('resource')
      .filter(e => /\/(geoquiz|start|pack)[^/]*$/.test(new URL(e.name).pathname))
      .map(e => [new URL(e.name).pathname.split('/').pop(), Math.round(e.responseEnd)])),
  }));
  return { page, net, ...t };
}

// Main-thread time inside each animation frame (the engine's frame), over `ms`.
async function frameCost(page, ms) {
  return page.evaluate(ms => new Promise(resolve => {
    const raf = window.requestAnimationFrame.bind(window);
    const costs = [];
    const orig = window.__geoquizFrameHook;
    window.__geoquizFrameHook = d => costs.push(d);
    setTimeout(() => {
      window.__geoquizFrameHook = orig;
      costs.sort((a, b) => a - b);
      const sum = costs.reduce((a, b) => a + b, 0);
      resolve({ frames: costs.length, fps: costs.length / (ms / 1000), mean: sum / costs.length,
                p95: costs[Math.floor(costs.length * 0.95)], max: costs[costs.length - 1] });
    }, ms);
    void raf;
  }), ms);
}

// A visit's start as steps, each with the time it ended (ms from navigation).
function steps(v) {
  const m = v.marks || {};
  const list = [['service worker', m.serviceWorker], ['geoquiz.js', m.script],
                ...Object.entries(v.files).map(([f, t]) => [f + ' arrived', t]),
                ['wasm compiled, data unpacked', m.downloadedAndCompiled], ['IndexedDB read', m.storageRead],
                ['main()', m.main], ['first frame', m.firstFrame], ['first screen settled', v.settled]];
  return list.filter(([, t]) => t !== undefined).sort((a, b) => a[1] - b[1])
    .map(([what, t]) => `${what} ${Math.round(t)}`).join(', ');
}

async function memory(page) {
  return page.evaluate(() => ({ wasm: wasmMemory.buffer.byteLength, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
}

async function main() {
  const server = await lib.serve({ plain, dir });
  const browser = await lib.launch({ width: PHONE.width, height: PHONE.height, dpr: 3 });
  const out = {};
  try {
    // Every engine frame is one animation frame: the meter times each callback.
    const context = await browser.createBrowserContext();
    const hook = () => {
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = cb => raf(ts => {
        const a = performance.now(); cb(ts); const d = performance.now() - a;
        if (window.__geoquizFrameHook) window.__geoquizFrameHook(d);
      });
    };
    context.on('targetcreated', async t => { const p = await t.page(); if (p) await p.evaluateOnNewDocument(hook); });

    // A static host serves its files compressed ahead; the loopback server
    // compresses on first request, so every file is asked for once first.
    if (!plain) await Promise.all(['geoquiz.js', 'geoquiz.wasm', 'geoquiz.worker.js', 'geoquiz.data', 'lazy.json'].map(f =>
      fetch(server.url + f, { headers: { 'Accept-Encoding': 'gzip' } }).then(r => r.arrayBuffer())));
    const first = await visit(context, server.url);
    out.firstVisitMs = Math.round(first.settled);
    // A returning player has the game installed: the service worker took over.
    await first.page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000, polling: 100 });
    out.firstVisitBytes = first.net.bytes;
    out.firstSteps = steps(first);
    await first.page.close();
    const back = await visit(context, server.url);
    out.returnVisitMs = Math.round(back.settled);
    out.returnVisitBytes = back.net.bytes;
    out.returnSteps = steps(back);
    await back.page.close();

    // A question: the privacy questions answered and a one-answer queue stored
    // by a script, then the real game opens Europe's Flag category.
    const levels = Array.from({ length: 60 }, (_, i) => ['france', 'norway', 'italy', 'spain', 'germany', 'sweden'][i % 6])
      .map(c => ({ CorrectAnswer: c, WrongAnswers: [], CorrectCountryImage: c }));
    const setup = [
      'wait-for "#main_canvas/MyLoadScreen" inactive timeout 30',
      `wait-for "${POPUP}/GdprConfirmPopup/Confirm" interactable timeout 10`, `tap "${POPUP}/GdprConfirmPopup/Confirm"`,
      `wait-for "${POPUP}/GdprAdsPopup/No" interactable timeout 5`, `tap "${POPUP}/GdprAdsPopup/No"`,
      `wait-for "${POPUP}/LanguagesPopup/Language_english" interactable timeout 10`, `tap "${POPUP}/LanguagesPopup/Language_english"`,
      'wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 10',
      `set-pref QuizGame_Levels_europe_Flag string ${JSON.stringify({ Levels: levels, CurrentLevelIndex: 0 })}`,
      'quit', ''].join('\n');
    const s = await lib.runOnce(context, server.url, '--headless --seed 1 --script /tests/s.txt', { files: { '/tests/s.txt': setup } });
    if (s.exit !== 0) throw new Error('set-up script failed: ' + s.output);
    const q = await visit(context, server.url, '--category europe_Flag');
    await new Promise(r => setTimeout(r, 2500));
    out.questionFrame = await frameCost(q.page, 5000);

    // 50 questions by keyboard (1: the first answer, the only one; Return: continue).
    await q.page.focus('#canvas');
    const samples = [];
    for (let i = 1; i <= 50; i++) {
      await q.page.keyboard.press('1');
      await new Promise(r => setTimeout(r, 1700));
      await q.page.keyboard.press('Enter');
      await new Promise(r => setTimeout(r, 900));
      if (i === 10 || i === 50) samples.push({ after: i, ...(await memory(q.page)) });
    }
    out.memory = samples;
    // What the 50 answers left on screen, to check they were answered.
    if (process.env.GEOQUIZ_BENCH_SHOT) await q.page.screenshot({ path: process.env.GEOQUIZ_BENCH_SHOT });
    await q.page.close();
  } finally {
    await browser.close();
    server.stop();
  }
  const gz = plain ? 'uncompressed' : 'gzip';
  console.log(`first visit to a usable first screen: ${out.firstVisitMs} ms (budget 2000)`);
  console.log(`  ${out.firstSteps}`);
  console.log(`returning visit: ${out.returnVisitMs} ms (budget 1000)`);
  console.log(`  ${out.returnSteps}`);
  console.log(`first visit transferred: ${(out.firstVisitBytes / 1e6).toFixed(2)} MB ${gz} (budget 5); return: ${(out.returnVisitBytes / 1e6).toFixed(2)} MB`);
  const f = out.questionFrame;
  console.log(`question: ${f.fps.toFixed(1)} fps, main-thread CPU a frame mean ${f.mean.toFixed(2)} ms, p95 ${f.p95.toFixed(2)} ms, max ${f.max.toFixed(2)} ms (budget 4)`);
  for (const m of out.memory) console.log(`after ${m.after} questions: wasm memory ${(m.wasm / 1048576).toFixed(1)} MiB, JS heap ${(m.js / 1048576).toFixed(1)} MiB`);
}

main().catch(e => { console.error(e); process.exit(1); });
