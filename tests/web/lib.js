// What the browser tests share: the build's server, Debian's Chromium through
// puppeteer-core, and one run of the game's one-shot mode in a page.
'use strict';
const { spawn, execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB = path.join(ROOT, 'build', 'web');
const CHROMIUM = process.env.GEOQUIZ_CHROMIUM || '/usr/bin/chromium';

// Starts scripts/serve-web (or a plain static server with plain: true) on a free
// port; resolves to { url, stop }.
function serve({ dir = WEB, plain = false } = {}) {
  return new Promise((resolve, reject) => {
    const args = plain ? ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0']
                       : [path.join(ROOT, 'scripts', 'serve-web'), '--port', '0', '--quiet', '--dir', dir];
    const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const onData = d => {
      seen += d;
      const m = seen.match(/http:\/\/[^ ]*?:(\d+)\//);
      if (m) {
        child.stdout.off('data', onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => child.kill() });
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', d => { seen += d; });
    child.on('exit', code => reject(new Error(`server exited (${code}): ${seen}`)));
  });
}

async function launch({ width = 540, height = 960, dpr = 1 } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'geoquiz-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
           `--window-size=${width},${height}`],
    defaultViewport: { width, height, deviceScaleFactor: dpr, isMobile: dpr > 1, hasTouch: dpr > 1 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(userDataDir, { recursive: true, force: true }); };
  return browser;
}

// Opens the game in a new page of `context`, with `files` ({ wasmPath: Buffer|string })
// written into its file system before main() runs. Resolves to the page and a
// log of its console.
// `env` holds environment variables for the program; `serviceWorker: false`
// leaves the page without one (a server that sends the isolation headers does
// not need it), so that it does not copy the whole game into its cache.
async function open(context, url, { args = '', files = {}, env = {}, viewport, serviceWorker = true } = {}) {
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  const encoded = {};
  for (const [p, data] of Object.entries(files)) encoded[p] = Buffer.from(data).toString('base64');
  await page.evaluateOnNewDocument((f, e, w) => {
    window.__geoquizFiles = f; window.__geoquizEnv = e; window.__geoquizNoServiceWorker = !w;
  }, encoded, env, serviceWorker);
  await page.goto(url + (args ? '?args=' + encodeURIComponent(args) : ''), { waitUntil: 'load' });
  return { page, log };
}

// One one-shot run (--script, --screenshot, --dump-tree) in a fresh page; the
// page's data folder is the context's, so a chain of runs in one context sees
// what the earlier ones saved. Resolves to { exit, output, files }.
async function runOnce(context, url, args, { files = {}, env = {}, collect = [], timeoutMs = 180000, serviceWorker = true } = {}) {
  const { page, log } = await open(context, url, { args, files, env, serviceWorker });
  let exit = null;
  try {
    await page.waitForFunction(() => window.__geoquiz && (window.__geoquiz.exit !== undefined || window.__geoquiz.abort),
                               { timeout: timeoutMs, polling: 100 });
    const r = await page.evaluate(() => ({ exit: window.__geoquiz.exit, abort: window.__geoquiz.abort }));
    exit = r.abort ? `abort: ${r.abort}` : r.exit;
  } catch (e) {
    exit = 'timeout';
  }
  const out = {};
  for (const f of collect) {
    const bytes = await page.evaluate(p => { try { return Array.from(FS.readFile(p)); } catch (e) { return null; } }, f);
    if (bytes) out[f] = Buffer.from(bytes);
  }
  await page.close();
  return { exit, output: log.join('\n'), files: out };
}

// The desktop build's run of the same arguments in `dataDir`.
function runDesktop(dataDir, args, env = {}) {
  return new Promise(resolve => {
    const exe = path.join(ROOT, 'build', 'release', 'geoquiz');
    execFile(exe, ['--data-dir', dataDir, ...args], {
      cwd: dataDir, env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ...env },
      maxBuffer: 64 << 20, timeout: 300000,
    }, (err, stdout, stderr) => resolve({ exit: err ? (typeof err.code === 'number' ? err.code : 'killed') : 0,
                                          output: stdout + stderr }));
  });
}

// Splits a command line as the game's tests write it ('quoted parts' stay whole).
function splitArgs(line) {
  const out = [];
  line.replace(/'([^']*)'|(\S+)/g, (_, q, w) => { out.push(q !== undefined ? q : w); });
  return out;
}

// Runs `tasks` (functions returning promises) `n` at a time, in order of start.
async function pool(tasks, n) {
  const results = new Array(tasks.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(n, tasks.length) }, async () => {
    while (next < tasks.length) { const i = next++; results[i] = await tasks[i](); }
  }));
  return results;
}

// The share of channels differing by more than `tolerance` (0..255) between two
// PNG pictures of the same size, decoded by the page's own browser.
async function pictureDifference(page, a, b, tolerance = 24) {
  return page.evaluate(async (a64, b64, tol) => {
    const load = async s => { const img = new Image(); img.src = 'data:image/png;base64,' + s; await img.decode(); return img; };
    const [ia, ib] = [await load(a64), await load(b64)];
    if (ia.width !== ib.width || ia.height !== ib.height) return 1;
    const px = img => { const c = new OffscreenCanvas(img.width, img.height); const g = c.getContext('2d');
                        g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
    const [pa, pb] = [px(ia), px(ib)];
    let off = 0;
    for (let i = 0; i < pa.length; i++) if (Math.abs(pa[i] - pb[i]) > tol) off++;
    return off / pa.length;
  }, a.toString('base64'), b.toString('base64'), tolerance);
}

module.exports = { ROOT, WEB, serve, launch, open, runOnce, runDesktop, splitArgs, pool, pictureDifference };
