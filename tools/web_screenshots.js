// Screenshots of the browser build in headless Chromium at a phone's viewport
// (390 x 844 CSS pixels, device pixel ratio 3): the first start, a Flag question
// and a Map question, for the README.
// usage: node tools/web_screenshots.js [OUT_DIR]   (after scripts/build-web; default docs/screenshots)
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require(path.join(__dirname, '..', 'tests', 'web', 'lib.js'));

const OUT = path.resolve(process.argv[2] || path.join(lib.ROOT, 'docs', 'screenshots'));
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const POPUP = '#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content';
const settle = ms => new Promise(r => setTimeout(r, ms));

(async () => {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await lib.serve();
  const browser = await lib.launch({ width: PHONE.width, height: PHONE.height, dpr: 3 });
  try {
    const context = await browser.createBrowserContext();
    const first = await lib.open(context, server.url, { viewport: PHONE });
    await settle(5000);
    await first.page.screenshot({ path: path.join(OUT, 'phone_first_start.png') });
    await first.page.close();
    const setup = ['wait-for "#main_canvas/MyLoadScreen" inactive timeout 30',
      `wait-for "${POPUP}/GdprConfirmPopup/Confirm" interactable timeout 10`, `tap "${POPUP}/GdprConfirmPopup/Confirm"`,
      `wait-for "${POPUP}/GdprAdsPopup/No" interactable timeout 5`, `tap "${POPUP}/GdprAdsPopup/No"`,
      `wait-for "${POPUP}/LanguagesPopup/Language_english" interactable timeout 10`, `tap "${POPUP}/LanguagesPopup/Language_english"`,
      'wait-for "#main_canvas/HomeScreen/Region_europe" interactable timeout 10', 'quit', ''].join('\n');
    const r = await lib.runOnce(context, server.url, '--headless --seed 1 --script /tests/s.txt', { files: { '/tests/s.txt': setup } });
    if (r.exit !== 0) throw new Error('set-up failed: ' + r.output);
    for (const [category, name] of [['europe_Flag', 'phone_question'], ['europe_Map', 'phone_map']]) {
      const p = await lib.open(context, server.url, { args: `--seed 1 --category ${category}`, viewport: PHONE });
      await settle(5000);
      await p.page.screenshot({ path: path.join(OUT, `${name}.png`) });
      await p.page.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`web screenshots in ${OUT}`);
})().catch(e => { console.error(e); process.exit(1); });
