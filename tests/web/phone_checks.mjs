// The page as an app on a phone, played by touch only: the sound starts on the first tap, no pop
// is lost to a reload or a close soon after it, the page installs (manifest and service worker as
// the browser reads them) and plays offline, draws the whole canvas without WebGL, keeps out of
// the notch and the home bar, holds while hidden, and is looked at on three devices.
// Called by web_test.mjs with its helpers; each check reports through kit.check.
import path from 'node:path';

export const kPhones = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  smallPhone: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1024, height: 1366 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

const kCell = [2, 3];
const kPopScore = 80;  // the group at kCell on seed 7, as the desktop build scores it
const kTries = Number(process.env.TUNDREL_WEB_TRIES ?? 20);

export async function phoneChecks(kit) {
  const { chromium, launchOptions, openBrowser, pageUrl, check, outDir, waitForLine, waitForDump, cellOnScreen } = kit;
  const browser = await chromium.launch({
    ...launchOptions,
    args: [...launchOptions.args, '--autoplay-policy=document-user-activation-required'],
  });
  const contexts = [];
  async function openPage(device, options = {}) {
    const context = await browser.newContext({ ...device, ...options });
    contexts.push(context);
    const page = await context.newPage();
    const log = [];
    page.on('console', (message) => log.push(message.text().replace(/^\[[a-z]+\] /, '')));
    page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
    return { context, page, log };
  }
  // A game that stays up for the touches: the script only reports, then waits.
  const waitingScript = 'wait_idle\ndump /tmp/ready.json\nwait 600\n';

  try {
    // The sound of a touch-only session starts on its first tap.
    {
      const { page, log } = await openPage(kPhones.phone);
      await page.goto(pageUrl({}));
      await waitForLine(log, 'First frame shown');
      await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext, null, { timeout: 20000 });
      const before = await page.evaluate(() => window.Module.SDL2.audioContext.state);
      await page.touchscreen.tap(195, 780);
      const after = await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
        .then(() => 'running', () => page.evaluate(() => window.Module.SDL2.audioContext.state));
      check(before !== 'running' && after === 'running', `touch only: the sound waits for a gesture (${before}) and runs after the first tap (${after})`);
    }

    // A pop followed at once (or a little later) by a reload or a close comes back with the pop.
    {
      const ways = [...[0, 50, 150, 500].map((ms) => ({ name: `a reload ${ms} ms after it`, ms, close: false })),
        { name: 'a close right after it', ms: 0, close: true }];
      const results = await Promise.all(ways.map(async (way) => {
        let kept = 0;
        const lost = [];
        for (let attempt = 0; attempt < kTries; ++attempt) {
          const { context, page, log } = await openPage(kPhones.phone);
          try {
            await page.goto(pageUrl({ seed: 7, scene: 'MainGame', script: waitingScript }));
            const ready = await waitForDump(log, '/tmp/ready.json');
            const point = await cellOnScreen(page, ready, kCell);
            await page.touchscreen.tap(point.x, point.y);
            await page.waitForTimeout(700);  // the selection's animation
            await page.touchscreen.tap(point.x, point.y);
            if (way.ms > 0) await page.waitForTimeout(way.ms);
            let resumed;
            if (way.close) {
              await page.close();
              const again = await context.newPage();
              const againLog = [];
              again.on('console', (message) => againLog.push(message.text().replace(/^\[[a-z]+\] /, '')));
              await again.goto(pageUrl({ scene: 'MainGame', script: waitingScript }));
              resumed = await waitForDump(againLog, '/tmp/ready.json');
            } else {
              const from = log.length;
              await page.reload({ waitUntil: 'commit' });
              resumed = await waitForDump(log, '/tmp/ready.json', from);
            }
            if (resumed.match && resumed.match.score === kPopScore) kept += 1;
            else lost.push(resumed.match ? resumed.match.score : 'no match');
          } finally {
            await context.close();
            contexts.splice(contexts.indexOf(context), 1);
          }
        }
        return { way, kept, lost };
      }));
      for (const { way, kept, lost } of results) {
        check(kept === kTries, `a pop followed by ${way.name} comes back with the pop, ${kept} of ${kTries} times${lost.length ? ' (came back with ' + lost.join(', ') + ')' : ''}`);
      }
    }

    // Installed: the browser reads the manifest, the service worker keeps the page, and a reload
    // offline plays. A profile of its own, since the browser installs nothing in a private one.
    {
      const { context, page, log } = await openBrowser(kPhones.phone);
      contexts.push(context);
      await page.goto(pageUrl({}));
      await waitForLine(log, 'First frame shown');
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      const parsed = manifest.data ? JSON.parse(manifest.data) : {};
      const purposes = (parsed.icons ?? []).map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
      check(manifest.errors.length === 0 && parsed.name === 'Tundrel' && parsed.orientation === 'portrait' &&
        ['fullscreen', 'standalone'].includes(parsed.display) &&
        JSON.stringify(purposes) === JSON.stringify(['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']),
      `the browser reads the manifest (${parsed.display}, ${parsed.orientation}, icons ${purposes.join(' / ')})${manifest.errors.length ? ': ' + JSON.stringify(manifest.errors) : ''}`);
      const worker = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((resolve) => setTimeout(resolve, 50));
        const names = await caches.keys();
        const kept = names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
        // The share picture is kept after the install, outside the first download.
        let picture = false;
        for (let i = 0; i < 100 && names.length === 1 && !picture; ++i) {
          picture = !!(await (await caches.open(names[0])).match('Feature_Tundrel.png'));
          if (!picture) await new Promise((resolve) => setTimeout(resolve, 50));
        }
        return { script: registration.active && registration.active.scriptURL, controlled: !!navigator.serviceWorker.controller, names, kept, picture };
      });
      check(worker.picture, 'the service worker keeps the share picture for offline use after installing');
      check(worker.controlled && /sw\.js$/.test(worker.script) && worker.names.length === 1 && worker.kept >= 9,
        `the service worker runs the page and keeps its ${worker.kept} files in ${worker.names.join(', ')}`);
      const installable = await cdp.send('Page.getInstallabilityErrors').catch((error) => ({ installabilityErrors: [{ errorId: String(error) }] }));
      check(installable.installabilityErrors.length === 0, `the page is installable${installable.installabilityErrors.length ? ': ' + installable.installabilityErrors.map((e) => e.errorId).join(', ') : ''}`);
      await context.setOffline(true);
      const from = log.length;
      await page.reload({ waitUntil: 'commit' });
      await waitForLine(log, 'First frame shown', from);
      const pops = `wait_idle\ntap_cell ${kCell[0]} ${kCell[1]}\nwait_idle\ntap_cell ${kCell[0]} ${kCell[1]}\nwait_idle\ndump /tmp/offline.json\nwait 600\n`;
      const offlineFrom = log.length;
      await page.goto(pageUrl({ seed: 7, scene: 'MainGame', script: pops }), { waitUntil: 'commit' });
      const played = await waitForDump(log, '/tmp/offline.json', offlineFrom);
      check(played.match.score === kPopScore, `offline, a reload and a new address of the page load and play (a pop for ${played.match.score})`);
      await page.screenshot({ path: path.join(outDir, 'offline.png') });
    }

    // Without WebGL the software renderer fills a scale-3 canvas, and touches land where it draws.
    {
      const noGl = await chromium.launch({ ...launchOptions, args: [...launchOptions.args, '--disable-3d-apis', '--disable-webgl'] });
      try {
        const context = await noGl.newContext(kPhones.phone);
        const page = await context.newPage();
        const log = [];
        page.on('console', (message) => log.push(message.text().replace(/^\[[a-z]+\] /, '')));
        await page.goto(pageUrl({ seed: 7, scene: 'MainGame', verbose: '', script: 'wait_idle\ndump /tmp/ready.json\nwait 3\ndump /tmp/selected.json\nwait 600\n' }));
        const ready = await waitForDump(log, '/tmp/ready.json');
        const point = await cellOnScreen(page, ready, kCell);
        await page.touchscreen.tap(point.x, point.y);
        const selected = await waitForDump(log, '/tmp/selected.json');
        const drawn = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          const context2d = c.getContext('2d');
          // Points across the canvas, the far corner included: what was never drawn stays black
          // there, while every part of the game's screen is lighter.
          const points = [[0.05, 0.05], [0.5, 0.5], [0.95, 0.5], [0.5, 0.95], [0.97, 0.97]];
          const opaque = points.filter(([x, y]) => {
            const [r, g, b] = context2d.getImageData(Math.floor(x * c.width), Math.floor(y * c.height), 1, 1).data;
            return r + g + b > 96;
          }).length;
          return { opaque, of: points.length, width: c.width, height: c.height };
        });
        const software = log.some((line) => line.startsWith('Software renderer'));
        check(software && drawn.opaque === drawn.of && drawn.width === 390 * 3,
          `without WebGL the software renderer draws the whole ${drawn.width}x${drawn.height} canvas (${drawn.opaque} of ${drawn.of} points drawn)`);
        check((selected.selectingTiles ?? []).length >= 2, `and a touch selects the group under the finger (${(selected.selectingTiles ?? []).length} cats)`);
        await page.screenshot({ path: path.join(outDir, 'no-webgl.png') });
        await context.close();
      } finally {
        await noGl.close();
      }
    }

    // A notched phone: nothing under the notch or the home bar.
    {
      const { context, page, log } = await openPage(kPhones.phone);
      const cdp = await context.newCDPSession(page);
      const insets = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };
      const emulated = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true, (error) => String(error));
      await page.goto(pageUrl({}));
      await waitForLine(log, 'First frame shown');
      await page.waitForTimeout(500);
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, height: r.height };
      });
      check(emulated === true && box.top >= 47 && box.bottom <= 844 - 34 && box.height >= 844 - 47 - 34 - 1,
        `with a notch of 47 px and a home bar of 34 px the canvas keeps between them (${box.top}..${box.bottom})${emulated === true ? '' : ': ' + emulated}`);
      await page.screenshot({ path: path.join(outDir, 'notched.png') });
    }

    // Out of sight the game holds, and it goes on when it is back.
    {
      const { page, log } = await openPage(kPhones.phone);
      await page.goto(pageUrl({ verbose: '' }));
      await waitForLine(log, 'First frame shown');
      const setHidden = (hidden) => page.evaluate((value) => {
        Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible', configurable: true });
        Object.defineProperty(document, 'hidden', { value, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      const held = await waitForLine(log, 'In the background: the game holds').then(() => true, () => false);
      await setHidden(false);
      const back = await waitForLine(log, 'Back from the background').then(() => true, () => false);
      check(held && back, 'a hidden page holds the game at once and it goes on when shown again');
    }

    // Share: without a share sheet (a desktop browser) the message goes to the clipboard; the
    // settings offer no Quit in a page.
    {
      const { context, page, log } = await openPage(kPhones.phone);
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const script = 'wait_idle\nwait 2\npress buttonClaim\nwait 3\npress buttonSetting\nwait 1\ndump /tmp/settings.json\npress buttonShare\nwait 1\ndump /tmp/shared.json\nwait 600\n';
      await page.goto(pageUrl({ script }));
      const settings = await waitForDump(log, '/tmp/settings.json');
      await waitForDump(log, '/tmp/shared.json');
      const copied = await page.evaluate(() => navigator.clipboard.readText()).catch((error) => String(error));
      check(/^Join with me and play Tundrel at here https:\/\/.* My high score is 0 scores$/.test(copied),
        `share without a share sheet copies the message: "${copied}"`);
      check((settings.popups ?? []).length > 0, `the settings are open (${(settings.popups ?? []).join(', ')})`);
      const from = log.length;
      await page.goto(pageUrl({ script: 'wait_idle\nwait 2\npress_if_shown buttonClaim\nwait 3\npress buttonSetting\nwait 1\npress buttonQuit\n' }));
      await page.waitForFunction(() => window.Module && window.Module.gameExitCode !== undefined, null, { timeout: 60000 });
      const code = await page.evaluate(() => window.Module.gameExitCode);
      const why = log.slice(from).find((line) => line.includes('buttonQuit')) ?? '';
      check(code === 1 && why.length > 0, `the settings of a page have no Quit button (pressing it: ${why})`);
    }

    // Share with a share sheet (a phone): the picture is not in the first download, so the page
    // fetches it when the player shares and the sheet gets it beside the message.
    {
      const { context, page, log } = await openPage(kPhones.phone);
      await context.addInitScript(() => {
        navigator.canShare = (data) => Array.isArray(data.files);
        navigator.share = async (data) => {
          const files = await Promise.all((data.files ?? []).map(async (file) => ({
            name: file.name, type: file.type, bytes: (await file.arrayBuffer()).byteLength })));
          window.sharedData = { text: data.text, files };
        };
      });
      const script = 'wait_idle\nwait 2\npress buttonClaim\nwait 3\npress buttonSetting\nwait 1\npress buttonShare\nwait 1\ndump /tmp/shared.json\nwait 600\n';
      await page.goto(pageUrl({ script }));
      await waitForDump(log, '/tmp/shared.json');
      const shared = await page.waitForFunction(() => window.sharedData, null, { timeout: 10000 })
        .then((handle) => handle.jsonValue(), () => null);
      const picture = await page.evaluate(async () => (await (await fetch('Feature_Tundrel.png')).arrayBuffer()).byteLength);
      const files = shared?.files ?? [];
      check(files.length === 1 && files[0].name === 'Feature_Tundrel.png' && files[0].type === 'image/png' &&
            files[0].bytes === picture && /Tundrel/.test(shared.text),
        `share with a share sheet attaches the picture fetched beside the page (${JSON.stringify(files)})`);
    }

    // How it looks on the three devices, the menu and a board.
    {
      const shapes = [];
      for (const [name, device] of Object.entries(kPhones)) {
        const { page, log } = await openPage(device);
        await page.goto(pageUrl({ seed: 7, scene: 'MainGame', script: waitingScript }));
        await waitForDump(log, '/tmp/ready.json');
        await page.screenshot({ path: path.join(outDir, `${name}-board.png`) });
        const canvas = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return { cssWidth: c.clientWidth, cssHeight: c.clientHeight, width: c.width, height: c.height };
        });
        shapes.push(`${name} ${canvas.cssWidth}x${canvas.cssHeight} css, ${canvas.width}x${canvas.height} px`);
        if (name === 'tablet') {
          check(canvas.cssWidth === 1024 && canvas.cssHeight === 1366, `the tablet's canvas fills its screen (${canvas.cssWidth}x${canvas.cssHeight} css px)`);
        }
        check(canvas.width === Math.round(canvas.cssWidth * device.deviceScaleFactor),
          `the ${name}'s canvas is drawn at its pixel size (${canvas.width} px for ${canvas.cssWidth} css px)`);
      }
      console.log(`screens: ${shapes.join('; ')}`);
    }
  } finally {
    for (const context of contexts) await context.close().catch(() => {});
    await browser.close();
  }
}

