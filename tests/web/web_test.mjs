// Plays the WebAssembly build in the machine's own headless Chromium and checks what a player on a
// phone would meet: the page loads and draws the main menu, a scripted run pops a group for the
// same score as the desktop build on the same seed, the match survives a reload, touches from
// the browser's touch emulation select and pop a group, and the page works as an installed app
// (phone_checks.mjs). TUNDREL_WEB_TRIES sets how often each reload and close is tried (20).
//   node web_test.mjs PAGE_DIR DESKTOP_EXE OUT_DIR
// The page is served on 127.0.0.1 by this script; screenshots and the figures go to OUT_DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { phoneChecks } from './phone_checks.mjs';

const [pageArg, desktopExe, outDir] = process.argv.slice(2);
if (!pageArg || !desktopExe || !outDir) {
  console.error('usage: node web_test.mjs PAGE_DIR DESKTOP_EXE OUT_DIR');
  process.exit(2);
}
const pageDir = path.resolve(pageArg ?? ".");
fs.mkdirSync(outDir, { recursive: true });

const kSeed = 7;
// The cell both builds tap twice: the first tap selects its group, the second pops it.
const kCell = [2, 3];
const kTimeoutMs = 60000;

let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passes += 1;
  else failures += 1;
  return ok;
}

// ---- the page, served from the build's page folder ----------------------------------------------

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const file = path.join(pageDir, name === '/' ? 'index.html' : path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

function pageUrl(params) {
  const query = new URLSearchParams(params).toString();
  return `${origin}/${query ? '?' + query : ''}`;
}

// ---- the browser -------------------------------------------------------------------------------

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH; install Debian\'s chromium package');
}

const chromiumPath = findChromium();
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
// Chromium refuses to start its sandbox as root; only then does it go without.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

const profiles = [];
async function openBrowser(contextOptions) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tundrel-web-profile-'));
  profiles.push(profile);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: flags, ...contextOptions,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const log = [];
  // The game's log lines carry their level first ("[info] "); the checks read what follows.
  page.on('console', (message) => log.push(message.text().replace(/^\[[a-z]+\] /, '')));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}\n${error.stack ?? ''}`));
  return { context, page, log };
}

// Waits for a console line that starts with `prefix` and returns it.
async function waitForLine(log, prefix, from = 0) {
  const deadline = Date.now() + kTimeoutMs;
  while (Date.now() < deadline) {
    const line = log.slice(from).find((text) => text.startsWith(prefix));
    if (line) return line;
    const crash = log.find((text) => text.startsWith('page error') || text.startsWith('Aborted'));
    if (crash) throw new Error(crash);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no console line "${prefix}" within ${kTimeoutMs / 1000} s; the log:\n${log.join('\n')}`);
}

async function waitForDump(log, file, from = 0) {
  const line = await waitForLine(log, `dump ${file} `, from);
  return JSON.parse(line.slice(`dump ${file} `.length));
}

async function waitUntilStored(page) {
  await page.waitForFunction(() => window.Module && window.Module.dataStored === true, null, { timeout: kTimeoutMs });
}

// ---- the desktop build's answer ---------------------------------------------------------------

function desktopDump(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundrel-desktop-'));
  try {
    const dump = path.join(dir, 'dump.json');
    execFileSync(desktopExe, ['--headless', '--scene', 'MainGame', '--seed', String(kSeed), '--data-dir', path.join(dir, 'data'),
      '--script', '-'], { input: script.replaceAll('DUMP', dump), env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['pipe', 'ignore', 'inherit'] });
    return JSON.parse(fs.readFileSync(dump, 'utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const popScript = `wait_idle\ntap_cell ${kCell[0]} ${kCell[1]}\nwait_idle\ntap_cell ${kCell[0]} ${kCell[1]}\nwait_idle\ndump DUMP\n`;

// ---- the checks -------------------------------------------------------------------------------

const figures = {};
try {
  // 1. The page loads and the main menu is drawn: a phone-sized portrait window, first visit.
  {
    const { context, page, log } = await openBrowser({ viewport: { width: 405, height: 720 } });
    const started = Date.now();
    await page.goto(pageUrl({}));
    await waitForLine(log, 'First frame shown');
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.Module.firstFrameMs));
    figures.firstFrameWallMs = Date.now() - started;
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(outDir, 'menu.png') });
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    check(canvas.cssWidth === 405 && canvas.cssHeight === 720, `the canvas fills the portrait window (${canvas.cssWidth}x${canvas.cssHeight} css px, ${canvas.width}x${canvas.height} px)`);
    // A wide window: the canvas becomes the tallest 3:4 column that fits, drawn at its size.
    await page.setViewportSize({ width: 720, height: 640 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 480, null, { timeout: 10000 }).catch(() => {});
    const column = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    check(column.cssWidth === 480 && column.cssHeight === 640 && column.width === 480 && column.height === 640,
      `in a wide window the canvas is a 3:4 column drawn at its size (${column.cssWidth}x${column.cssHeight} css px, ${column.width}x${column.height} px)`);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(outDir, 'menu-wide.png') });
    // A sound the page cannot decode (its music is Ogg Vorbis) is warned of as "could not be played".
    const errors = log.filter((text) => /error|abort|exception|could not/i.test(text));
    check(errors.length === 0, `the page loads and draws its first frame with no error${errors.length ? ': ' + errors.join(' | ') : ''}`);
    // A second visit, for the figures: the pictures come from the cache kept in the browser storage.
    const again = log.length;
    await page.goto(pageUrl({}));
    await waitForLine(log, 'First frame shown', again);
    figures.warmFirstFrameMs = Math.round(await page.evaluate(() => window.Module.firstFrameMs));
    await context.close();
  }

  // 2. A scripted run pops a group for the desktop build's score; 3. the match survives a reload.
  {
    const expected = desktopDump(popScript);
    const { context, page, log } = await openBrowser({ viewport: { width: 540, height: 960 } });
    await page.goto(pageUrl({ seed: kSeed, scene: 'MainGame', script: popScript.replace('DUMP', '/tmp/pop.json') }));
    const popped = await waitForDump(log, '/tmp/pop.json');
    check(expected.match.score > 0, `the desktop build pops the group at cell ${kCell} for ${expected.match.score} points`);
    check(popped.match.score === expected.match.score, `the browser pops it for the same score (${popped.match.score})`);
    check(JSON.stringify(popped.match.tiles) === JSON.stringify(expected.match.tiles), 'and leaves the same board');
    await page.screenshot({ path: path.join(outDir, 'popped.png') });

    await waitUntilStored(page);
    const storage = log.filter((text) => text.includes('browser storage'));
    check(storage.length === 0, `the saves reach the browser storage with no failed copy${storage.length ? ': ' + storage.join(' | ') : ''}`);
    const before = log.length;
    await page.goto(pageUrl({ scene: 'MainGame', script: 'wait_idle\ndump /tmp/resumed.json\n' }));
    const resumed = await waitForDump(log, '/tmp/resumed.json', before);
    // The data version counts the requests of one session, here as on the desktop; all else is kept.
    const kept = (match) => JSON.stringify({ ...match, Version: undefined });
    const same = kept(resumed.match) === kept(popped.match);
    if (!same) console.log(`before: ${JSON.stringify(popped.match)}\nafter:  ${JSON.stringify(resumed.match)}`);
    check(same, `after a reload the match resumes as it was (score ${resumed.match.score})`);

    // A script's end is the run's end, with the desktop's exit codes; the page says the game is over.
    // The first also times the frames of a pop, from the resumed board, for the figures.
    const timedPop = `wait_idle\ntap_cell 0 0\nwait_idle\ntap_cell 0 0\nwait_idle\nquit\n`;
    for (const [script, code] of [[timedPop, 0], ['expect_scene Nowhere\n', 1]]) {
      const from = log.length;
      await page.goto(pageUrl({ scene: 'MainGame', 'frame-times': '', script }));
      await page.waitForFunction(() => window.Module && window.Module.gameExitCode !== undefined, null, { timeout: kTimeoutMs })
        .catch((error) => { throw new Error(`${error.message}; the log:\n${log.slice(from).join('\n')}`); });
      const ended = await page.evaluate(() => ({ code: window.Module.gameExitCode, status: document.getElementById('status').textContent }));
      check(ended.code === code && ended.status.length > 0, `the script ${JSON.stringify(script)} ends the game with exit code ${ended.code}: "${ended.status}"`);
      figures.frameTimes ??= log.slice(from).find((text) => text.startsWith('Frame CPU at'));
    }
    await context.close();
  }

  // 4. Touches through the browser's touch emulation select and pop a group, on a phone's screen.
  {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const { context, page, log } = await openBrowser(phone);
    // The script only reports; the touches come from the browser between its dumps.
    const script = 'wait_idle\ndump /tmp/ready.json\nwait 2\ndump /tmp/selected.json\nwait 2\ndump /tmp/touched.json\n';
    await page.goto(pageUrl({ seed: kSeed, scene: 'MainGame', script }));
    const ready = await waitForDump(log, '/tmp/ready.json');
    const point = await cellOnScreen(page, ready, kCell);
    await page.touchscreen.tap(point.x, point.y);
    const selected = await waitForDump(log, '/tmp/selected.json');
    check(Array.isArray(selected.selectingTiles) && selected.selectingTiles.length >= 2,
      `a touch selects the group (${selected.selectingTiles ? selected.selectingTiles.length : 0} cats)`);
    await page.touchscreen.tap(point.x, point.y);
    const touched = await waitForDump(log, '/tmp/touched.json');
    const n = selected.selectingTiles ? selected.selectingTiles.length : 0;
    check(touched.match.score === 5 * n * n && n >= 2, `a second touch pops it for 5 x ${n}^2 = ${touched.match.score} points`);
    await page.screenshot({ path: path.join(outDir, 'touched.png') });
    await context.close();
  }

  // 5. The page as an app on phones, by touch only (phone_checks.mjs).
  await phoneChecks({ chromium, launchOptions: { executablePath: chromiumPath, headless: true, args: flags }, openBrowser,
    pageUrl, check, outDir, waitForLine, waitForDump, cellOnScreen });
} catch (error) {
  check(false, `the run went on to the end: ${error.stack ?? error}`);
} finally {
  server.close();
  for (const profile of profiles) fs.rmSync(profile, { recursive: true, force: true });
}

// Where a board cell's centre is on the page, from the canvas pixels the game's dump gives.
async function cellOnScreen(page, dump, cell) {
  const pixel = dump.cellPixels && dump.cellPixels[cell[0]][cell[1]];
  if (!pixel) throw new Error(`the dump gives no canvas point for cell ${cell}`);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, scaleX: r.width / c.width, scaleY: r.height / c.height };
  });
  return { x: box.left + pixel[0] * box.scaleX, y: box.top + pixel[1] * box.scaleY };
}

// ---- figures ----------------------------------------------------------------------------------

function sizes(names) {
  let raw = 0;
  let gzip = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const download = sizes(['index.html', 'index.js', 'index.wasm', 'index.data']);
const wasm = sizes(['index.wasm']);
const data = sizes(['index.data']);
const report = [
  `download: ${kib(download.raw)} raw, ${kib(download.gzip)} gzip (wasm ${kib(wasm.raw)} / ${kib(wasm.gzip)}, data ${kib(data.raw)} / ${kib(data.gzip)})`,
  `first frame: ${figures.firstFrameMs ?? '?'} ms after the page began to load, ${figures.warmFirstFrameMs ?? '?'} ms on a second visit (served from this machine)`,
  `frames in the browser (wall clock): ${figures.frameTimes ?? '?'}`,
];
fs.writeFileSync(path.join(outDir, 'figures.txt'), report.join('\n') + '\n');
for (const line of report) console.log(line);
console.log(`screenshots in ${outDir}`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
