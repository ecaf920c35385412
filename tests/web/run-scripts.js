// Runs the game's script tests through the browser build in headless Chromium
// and the same runs through the desktop build, and compares them: the exit code
// of every run and every screenshot a script takes.
//
// usage: node tests/web/run-scripts.js [--jobs N] [--only SUBSTRING]
// Needs build/web (scripts/build-web) and build/release/geoquiz.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./lib');

const TESTS = path.join(lib.ROOT, 'tests');
const argv = process.argv.slice(2);
const opt = (name, fallback) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : fallback; };
const JOBS = Number(opt('--jobs', Math.max(1, Math.min(4, os.cpus().length - 1))));
const ONLY = opt('--only', '');

// Scripts that run one after another on one data folder, as their desktop tests
// run them; every other script runs alone on a fresh one.
const CHAINS = {
  resume: ['scripts_menus/first_start_plays_three.txt', 'scripts_menus/restart_resumes_at_four.txt'],
  map_resume: ['scripts_menus/map_first_start_answers_one.txt', 'scripts_menus/map_restart_resumes_at_two.txt'],
  language: ['scripts_menus/choose_russian_open_europe.txt', 'scripts_menus/restart_keeps_russian.txt'],
  purchases: ['scripts_menus/buy_in_russian.txt', 'scripts_menus/restart_keeps_purchases.txt'],
  pairs: ['scripts_pairs/play_both_kinds.txt', 'scripts_pairs/best_score_after_restart.txt'],
  reveal_english: ['scripts_reveal/1_pixel.txt', 'scripts_reveal/2_planks.txt', 'scripts_reveal/3_erasure.txt',
                   'scripts_reveal/4_restored.txt'],
  // A day fixed by --today; the first run ends in `kill` (only what was committed stays).
  daily: ['scripts_daily/plays_four_then_killed.txt', 'scripts_daily/resumes_finishes_and_copies.txt',
          'scripts_daily/practice_keeps_the_streak.txt'],
  reveal_russian: ['scripts_reveal/1_pixel.txt', 'scripts_reveal/2_planks.txt', 'scripts_reveal/3_erasure.txt',
                   'scripts_reveal/4_restored.txt'],
};
// The reveal scripts are templates their test fills in: the language and the words typed.
const REVEAL = {
  reveal_english: { language: 'english', answers: ['romania', 'slovakia', 'czech republic'] },
  reveal_russian: { language: 'russian', answers: ['румыния', 'словакия', 'чехия'] },
};
// The in-process fixture's script: its {right} and {wrong} are filled line by
// line from the live scene, which a separate program cannot do.
const NOT_STANDALONE = new Set(['scripts_play/five_questions.txt']);

function argsFor(rel) {
  const dir = rel.split('/')[0];
  if (dir === 'scripts_ads' || rel.startsWith('scripts/fail/')) return ['--headless', '--seed', '1'];
  if (dir === 'scripts_reveal') return ['--headless', '--backend', 'software', '--seed', '1'];
  if (dir === 'scripts_daily') return ['--headless', '--seed', '1', '--check-layout', '--today', '2027-01-03T12:30:00'];
  return ['--headless', '--seed', '1', '--check-layout'];
}

function fill(text, chain, out) {
  let s = text.split('{out}').join(out);
  const r = REVEAL[chain];
  if (r) {
    s = s.split('{language}').join(r.language);
    r.answers.forEach((w, i) => {
      const keys = Array.from(w).filter(c => c !== ' ').map(c => `key ${c}\n`).join('');
      s = s.split(`{type_q${i + 1}}`).join(keys);
    });
  }
  return s;
}

function screenshotsOf(text) {
  return text.split('\n').map(l => l.trim().match(/^screenshot\s+(\S+)/)).filter(Boolean).map(m => m[1]);
}

function discover() {
  const all = [];
  for (const d of fs.readdirSync(TESTS).filter(d => d.startsWith('scripts')).sort()) {
    const walk = dir => {
      for (const e of fs.readdirSync(path.join(TESTS, dir), { withFileTypes: true })) {
        const rel = path.posix.join(dir, e.name);
        if (e.isDirectory()) walk(rel);
        else if (e.name.endsWith('.txt')) all.push(rel);
      }
    };
    walk(d);
  }
  return all.sort();
}

async function main() {
  const scripts = discover();
  const chained = new Set(Object.values(CHAINS).flat());
  for (const s of chained) if (!scripts.includes(s)) throw new Error(`chain names a missing script: ${s}`);
  const runs = Object.entries(CHAINS).map(([name, list]) => ({ name, list }));
  for (const s of scripts) if (!chained.has(s) && !NOT_STANDALONE.has(s)) runs.push({ name: s, list: [s] });
  const chosen = runs.filter(r => !ONLY || r.name.includes(ONLY) || r.list.some(s => s.includes(ONLY)));

  const server = await lib.serve();
  const browser = await lib.launch();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'geoquiz-web-scripts-'));
  let passed = 0, failed = 0;
  const t0 = Date.now();
  try {
    await lib.pool(chosen.map(run => async () => {
      const context = await browser.createBrowserContext();
      const desktopDir = fs.mkdtempSync(path.join(work, 'desktop-'));
      const desktopData = path.join(desktopDir, 'data');
      fs.mkdirSync(desktopData);
      const problems = [];
      for (const rel of run.list) {
        const raw = fs.readFileSync(path.join(TESTS, rel), 'utf8');
        const webScript = '/tests/' + rel;
        const webText = fill(raw, run.name, '/out');
        const deskText = fill(raw, run.name, desktopDir);
        const deskScript = path.join(desktopDir, path.basename(rel));
        fs.writeFileSync(deskScript, deskText);
        const args = argsFor(rel);
        const [web, desk] = await Promise.all([
          lib.runOnce(context, server.url, [...args, '--script', webScript].join(' '), {
            files: { [webScript]: webText, '/out/.keep': '' }, collect: screenshotsOf(webText), serviceWorker: false }),
          lib.runDesktop(desktopData, [...args, '--script', deskScript]),
        ]);
        if (web.exit !== desk.exit) {
          problems.push(`${rel}: exit ${web.exit} in the browser, ${desk.exit} on the desktop\n` +
                        web.output.split('\n').slice(-25).map(l => '    ' + l).join('\n'));
          break;
        }
        const deskShots = screenshotsOf(deskText);
        const webShots = screenshotsOf(webText);
        for (let i = 0; i < webShots.length; i++) {
          const a = web.files[webShots[i]];
          const b = fs.existsSync(deskShots[i]) ? fs.readFileSync(deskShots[i]) : null;
          if (!a || !b) { problems.push(`${rel}: screenshot ${webShots[i]} missing (${a ? 'desktop' : 'browser'})`); continue; }
          const page = await context.newPage();
          const diff = await lib.pictureDifference(page, a, b);
          await page.close();
          // Text is drawn by the same fonts and shaper; edges may round otherwise.
          if (diff > 0.03) problems.push(`${rel}: screenshot ${path.basename(webShots[i])} differs in ${(diff * 100).toFixed(1)}% of channels`);
        }
      }
      await context.close();
      if (problems.length) { failed++; console.log(`FAIL ${run.name}\n  ${problems.join('\n  ')}`); }
      else { passed++; console.log(`ok   ${run.name}`); }
    }), JOBS);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`web scripts: ${chosen.length} runs in ${((Date.now() - t0) / 1000).toFixed(0)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
