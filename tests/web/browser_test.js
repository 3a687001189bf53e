// The browser build played in headless Chromium on a phone-sized touch screen:
//   node browser_test.js <build/web folder> <desktop pegfall executable>
// The game's --serve-web serves the folder on a loopback port, the test serves the settings and
// an event collector on another; it waits for "main scene ready", compares
// the page's first main-scene picture with the desktop's offscreen picture of the same state,
// taps the board until a ball has dropped and the money grew enough for the Ball upgrade, buys
// it, reloads the page (left in the background while it boots) and checks that the money and
// the level were kept, that the sound started with the first touch and that the service events
// reached the collector. Then a second tab takes the game over from the first, a page that cannot
// read its storage plays without writing over it, and a page whose storage is full saves once
// there is room (checkSecondTab, checkStorageBlocked, checkStorageFull); a cancelled touch, an
// Escape and a run that ends in the page are put through it, and the game page's console must
// show no error. Prints the times it measured. Exit code 0 passes, 1 fails.
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webFolder, desktopGame] = process.argv.slice(2);
const kGame = { width: 540, height: 960 };           // the game's picture, in its pixels
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kTolerance = 0.12 * 255;                       // per channel, as the scene picture tests
const kStepMs = 250;
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14) Mobile';

// The programs this test started; none outlives it, however it ends.
const children = [];
process.on('exit', () => children.forEach(child => child.kill('SIGKILL')));

function fail(message) {
  console.error('browser test: FAIL: ' + message);
  process.exit(1);
}

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}

// The page comes from the game's own server (pegfall --serve-web, started from the clone's root)
// and prints the address it listens on. Settings and the event collector live on another origin,
// as a real settings server and collector would, so the page's requests to them cross origins.
function serveGame(root) {
  const server = spawn(desktopGame, ['--serve-web', '0'], { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  let said = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('pegfall --serve-web said no address: ' + said)), 10000);
    const listen = chunk => {
      said += chunk;
      const address = said.match(/http:\/\/127\.0\.0\.1:\d+/);
      if (address) { clearTimeout(timer); resolve({ server, origin: address[0] }); }
    };
    server.stdout.on('data', listen);
    server.stderr.on('data', listen);
    server.on('exit', code => { clearTimeout(timer); reject(new Error(`pegfall --serve-web ended (${code}): ${said}`)); });
  });
}

// The shipped remote settings under /remote/ (noting the attribute header of each request), and a
// collector at /events keeping the batches posted to it. The collector refuses the first batch
// (503), which the page must send again.
const settingsRequests = [];
const batches = [], refused = [];
const posts = [];        // every batch posted: {at (ms), agent (the page's user agent)}
let refuseAll = false;   // while set, the collector refuses every batch
function serveServices() {
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'GET, POST',
                 'Access-Control-Allow-Headers': 'Content-Type, X-Remote-User-Attributes, X-Remote-App-Attributes' };
  const server = http.createServer((request, reply) => {
    const name = request.url.split('?')[0];
    if (request.method === 'OPTIONS') { reply.writeHead(204, cors); reply.end(); return; }
    if (request.method === 'GET' && name === '/remote/production.json') {
      settingsRequests.push(request.headers['x-remote-user-attributes']);
      reply.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
      reply.end(fs.readFileSync(path.join(__dirname, '../../assets/remote/production.json')));
      return;
    }
    if (request.method === 'POST' && name === '/events') {
      let body = '';
      request.on('data', chunk => { body += chunk; });
      request.on('end', () => {
        let batch;
        try { batch = JSON.parse(body); } catch (error) { batch = { unreadable: body }; }
        const refuse = refused.length === 0 || refuseAll;
        posts.push({ at: Date.now(), agent: request.headers['user-agent'] });
        (refuse ? refused : batches).push(batch);
        reply.writeHead(refuse ? 503 : 200, { ...cors, 'Content-Type': 'application/json' });
        reply.end('{}');
      });
      return;
    }
    reply.writeHead(404, cors);
    reply.end();
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Polls `probe` until it returns something truthy, at most `ms`.
async function waitFor(what, ms, probe) {
  const began = Date.now(), end = began + ms;
  for (;;) {
    const value = await probe();
    if (value) {
      if (process.env.PEGFALL_WEB_VERBOSE) console.log(`browser test: ${what} after ${Date.now() - began} ms`);
      return value;
    }
    if (Date.now() > end) fail('timed out after ' + ms + ' ms waiting for ' + what);
    await new Promise(resolve => setTimeout(resolve, kStepMs));
  }
}

const state = page => page.evaluate(() =>
  typeof Module !== 'undefined' && Module.calledRun ? JSON.parse(Module.ccall('pegfall_state_json', 'string', [], []) || 'null') : null);

// Where a point of the game's picture (pixels from the top left) is on the page: the canvas
// fills the viewport and the picture is letterboxed in it.
function pagePoint(x, y) {
  const scale = Math.min(kPhone.width / kGame.width, kPhone.height / kGame.height);
  return { x: (kPhone.width - kGame.width * scale) / 2 + x * scale, y: (kPhone.height - kGame.height * scale) / 2 + y * scale };
}

// A finger held for a few frames, as a player's tap lasts.
async function tap(page, point) {
  await page.touchscreen.touchStart(point.x, point.y);
  await new Promise(resolve => setTimeout(resolve, 80));
  await page.touchscreen.touchEnd();
}

// A phone's player who switches to another app while the game loads: the page is hidden (no
// frames) from the moment the game's main() ran, for `ms`, then shown again.
async function hideWhileBooting(page, ms) {
  await waitFor('the game to start running', 30000, () => page.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun));
  const other = await page.browser().newPage();
  await other.bringToFront();
  const hidden = await page.evaluate(() => document.visibilityState);
  await new Promise(resolve => setTimeout(resolve, ms));
  await page.bringToFront();
  await other.close();
  if (hidden !== 'hidden') fail('the page could not be put in the background: ' + hidden);
}

async function openGame(page, url, hideMs = 0) {
  const lines = [];
  const ready = new Promise(resolve => {
    const listen = message => {
      lines.push(message.text());
      if (process.env.PEGFALL_WEB_VERBOSE) console.log('page: ' + message.text());
      if (message.text().includes('main scene ready')) { page.off('console', listen); resolve(); }
    };
    page.on('console', listen);
  });
  const began = Date.now();
  await page.goto(url);
  if (hideMs) await hideWhileBooting(page, hideMs);
  let timer;
  await Promise.race([ready, new Promise(resolve => { timer = setTimeout(resolve, 90000); })]);
  clearTimeout(timer);  // a pending timer would keep the test running after it is done
  if (!lines.some(line => line.includes('main scene ready')))
    fail('no "main scene ready" on the console within 90 s; it said:\n  ' + lines.join('\n  '));
  const firstFrame = await page.evaluate(() => window.pegfallFirstFrameAt);
  return { readyMs: Date.now() - began, firstFrameMs: firstFrame };
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// What the page says about saving progress ('' when it says nothing).
const notice = page => page.evaluate(() => {
  const said = document.getElementById('notice');
  return said && said.style.display !== 'none' ? said.textContent : '';
});

// A second page of the game, on the phone; `setUp` runs before it loads.
async function openOther(browser, url, setUp, userAgent = kUserAgent) {
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent });
  await setUp(page);
  await openGame(page, url);
  return page;
}

// Taps the board until the money has changed from what it was (unless `tapFirst` is false), then
// waits for the balls to land.
async function earnSome(page, tapFirst = true) {
  const before = await state(page);
  if (tapFirst) await waitFor('money from a tap', 30000, async () => {
    if ((await state(page)).money !== before.money) return true;
    await tap(page, pagePoint(270, 350));
    return false;
  });
  return waitFor('the balls to land', 30000, async () => {
    const a = await state(page);
    await sleep(700);
    const b = await state(page);
    return a.ballsInHand === a.ballSupply && a.money === b.money ? b : null;
  });
}

// A second tab of the game opened while `first` plays, with the collector down and an event of
// the first tab not sent yet: the second starts with the first one's progress and queue, the
// first stops and says so (and sends nothing more: the second sends the event, once), and what
// the second plays is saved, not written over by the first.
async function checkSecondTab(browser, first, url) {
  refuseAll = true;
  const before = await state(first);
  await waitFor('a Ball upgrade in the first tab', 60000, async () => {
    if ((await state(first)).levels.Ball > before.levels.Ball) return true;
    await tap(first, pagePoint(270, 350));
    await tap(first, pagePoint(270, 893));
    return false;
  });
  const unsent = await waitFor('the design event refused', 10000, () =>
    refused.flatMap(batch => batch.events || []).find(event => event.call === 'trackDesignEvent' && event.id > 0 &&
      !batches.some(batch => (batch.events || []).some(e => e.id === event.id))));
  const kept = await earnSome(first, false);
  const secondAgent = kUserAgent + ' (second tab)';
  const second = await openOther(browser, url, async () => {}, secondAgent);
  const handedOverAt = Date.now();
  refuseAll = false;
  const found = await state(second);
  if (found.money !== kept.money || found.levels.Ball !== kept.levels.Ball)
    fail(`a second tab did not start with the first one's progress: ${JSON.stringify(kept)} in the first, ${JSON.stringify(found)} in the second`);
  const said = await notice(first);
  if (!/another tab/.test(said)) fail('the first tab does not say the game went to another tab: "' + said + '"');
  const framesThen = (await state(first)).frames;
  await sleep(500);
  const framesNow = (await state(first)).frames;
  if (framesNow !== framesThen) fail(`the first tab still plays after the second took over (frame ${framesThen}, then ${framesNow})`);
  await waitFor('the second tab to send the first one\'s event', 20000, () =>
    batches.some(batch => (batch.events || []).some(event => event.id === unsent.id)));
  // The first tab's next try, by its doubling back-off, and a little more.
  const tries = posts.filter(post => post.agent === kUserAgent).map(post => post.at);
  const [previous, last] = tries.slice(-2);
  await sleep(Math.min(40000, Math.max(0, last + 2 * (last - previous) + 2000 - Date.now())));
  const late = posts.filter(post => post.agent === kUserAgent && post.at > handedOverAt);
  const times = batches.flatMap(batch => batch.events || []).filter(event => event.id === unsent.id).length;
  if (late.length > 0 || times !== 1)
    fail(`the first tab still sent events after the hand-over (${late.length} posts); event ${unsent.id} arrived ${times} times`);
  const played = await earnSome(second);
  await sleep(1500);  // past the storage's throttle
  await second.close();
  return played;
}

// A run that ends in the page (here at once: the address names no scene there is) is said on
// the page, with the game's reason, instead of leaving a picture that merely stands still.
async function checkStopSaid(browser, origin) {
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
  await page.goto(`${origin}/?args=${encodeURIComponent('--scene Nowhere')}`);
  const said = () => page.evaluate(() => document.getElementById('status').textContent);
  await waitFor('the page to say the game stopped', 30000, async () => /stopped: .*Nowhere/.test(await said()));
  await page.close();
}

// A page whose reading of the saved folder is refused once (as a browser that blocks storage
// refuses it) must still play, say that it keeps nothing, and write nothing over what was saved.
async function checkStorageBlocked(browser, url) {
  const blocked = await openOther(browser, url, page => page.evaluateOnNewDocument(() => {
    const open = IDBFactory.prototype.open;
    let refused = false;
    IDBFactory.prototype.open = function (name) {  // the data folder's database, by its folder
      if (refused || !/\/pegfall$/.test(name)) return open.apply(this, arguments);
      refused = true;
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  }));
  const said = await notice(blocked);
  if (!/not kept/.test(said)) fail('a page that cannot read its storage does not say progress is not kept: "' + said + '"');
  await earnSome(blocked);
  await sleep(1500);  // past the storage's throttle: a write would have happened by now
  await blocked.close();
}

// A page whose storage is full (in a profile of its own, which has stored nothing yet) must say
// that it is not saving, and save once there is room again: a reload finds what it had then.
async function checkStorageFull(browser, url, origin) {
  const context = await browser.createBrowserContext();
  let quota;
  const full = await openOther(context, url, async page => {
    quota = await page.target().createCDPSession();
    await quota.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  });
  await earnSome(full);
  await waitFor('the page to say it is not saving', 15000, async () => /not being saved/.test(await notice(full)));
  await quota.send('Storage.overrideQuotaForOrigin', { origin });
  await waitFor('the page to save again once there is room', 20000, async () => (await notice(full)) === '');
  const saved = await earnSome(full);
  await sleep(1500);
  await openGame(full, url);
  const found = await state(full);
  if (found.money !== saved.money || found.money === 0)
    fail(`the progress saved once the storage had room again was not found: saved ${JSON.stringify(saved)}, found ${JSON.stringify(found)}`);
  await context.close();
  return saved;
}

// Samples both pictures on a grid over the game's picture and counts the points whose colours
// differ by more than the tolerance in a channel.
async function compareWithDesktop(page, desktopPng) {
  const pageShot = await page.screenshot({ encoding: 'base64' });
  const desktop = fs.readFileSync(desktopPng).toString('base64');
  const viewer = await page.browser().newPage();
  const result = await viewer.evaluate(async (pageShot, desktop, game, tolerance) => {
    const pixels = async data => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { w: image.width, h: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const a = await pixels(pageShot), b = await pixels(desktop);
    const scale = Math.min(a.w / game.width, a.h / game.height);
    const ox = (a.w - game.width * scale) / 2, oy = (a.h - game.height * scale) / 2;
    let points = 0, differing = 0;
    const examples = [];
    for (let y = 10; y < game.height; y += 20) {
      for (let x = 10; x < game.width; x += 20) {
        const ia = (Math.round(oy + y * scale) * a.w + Math.round(ox + x * scale)) * 4;
        const ib = (y * b.w + x) * 4;
        const far = [0, 1, 2].some(c => Math.abs(a.data[ia + c] - b.data[ib + c]) > tolerance);
        ++points;
        if (far) { ++differing; if (examples.length < 5) examples.push(`(${x},${y}) page ${a.data.slice(ia, ia + 3)} desktop ${b.data.slice(ib, ib + 3)}`); }
      }
    }
    return { points, differing, examples, size: [b.w, b.h] };
  }, pageShot, desktop, kGame, kTolerance);
  await viewer.close();
  return result;
}

async function main() {
  if (!webFolder || !desktopGame) fail('usage: node browser_test.js <build/web> <pegfall>');
  const chromium = findChromium();
  if (!chromium) fail('no chromium on PATH');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pegfall-browser-'));
  const desktopPng = path.join(work, 'desktop.png');
  execFileSync(desktopGame, ['--headless', '--frames', '0', '--screenshot', desktopPng, '--data-dir', path.join(work, 'data')],
               { stdio: 'ignore' });

  const game = await serveGame(path.resolve(webFolder, '../..'));
  const services = await serveServices();
  const servicesOrigin = `http://127.0.0.1:${services.address().port}`;
  const args = `--remote-config-url ${servicesOrigin}/remote --collector-url ${servicesOrigin}/events`;
  const url = `${game.origin}/?args=${encodeURIComponent(args)}`;
  const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--user-data-dir=' + path.join(work, 'profile')];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // root has no sandbox
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, ignoreDefaultArgs: ['--headless=new'] });
  const watchdog = setTimeout(() => { browser.process()?.kill('SIGKILL'); fail('the test ran over 4 minutes'); }, 240000);
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
    await page.evaluateOnNewDocument(() => {
      // The first animation frame after the game's main() ran: its first drawn frame.
      const original = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = callback => original(time => {
        if (window.pegfallFirstFrameAt === undefined && typeof Module !== 'undefined' && Module.calledRun)
          window.pegfallFirstFrameAt = performance.now();
        callback(time);
      });
    });
    // The game's own page says nothing on the console as an error, whatever it is put through
    // (but the browser's word on the batch the collector refuses on purpose).
    const consoleErrors = [];
    page.on('console', message => {
      const refusal = (message.location()?.url || '').startsWith(servicesOrigin + '/events');
      if (message.type() === 'error' && !refusal) consoleErrors.push(message.text());
    });
    page.on('pageerror', error => consoleErrors.push(String(error)));
    const opened = await openGame(page, url);

    const picture = await compareWithDesktop(page, desktopPng);
    console.log(`browser test: picture: ${picture.differing} of ${picture.points} samples differ from the desktop's`);

    if (picture.size[0] !== kGame.width || picture.size[1] !== kGame.height) fail('the desktop picture is ' + picture.size);
    if (picture.differing > picture.points * 0.05)
      fail('the page does not look like the desktop picture: ' + picture.examples.join('; '));

    const start = await state(page);
    if (!start || start.scene !== 'Main') fail('no main scene state: ' + JSON.stringify(start));
    const kRemote = 2;  // the settings came from the server, through the browser's fetch
    if (start.boot.origin !== kRemote || settingsRequests.length !== 1 || !settingsRequests[0])
      fail(`the remote settings were not fetched: origin ${start.boot.origin}, requests ${JSON.stringify(settingsRequests)}`);
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    // Headless Chromium lets sound start untouched whatever the policy flag says: hold it as a
    // phone's browser would, and see the page's first touch start it.
    const silentAtFirst = await page.evaluate(async () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (!context) return 'none';
      if (context.state === 'running') await context.suspend();
      return context.state;
    });
    const board = pagePoint(270, 350), ballButton = pagePoint(270, 893);
    const rich = await waitFor('a dropped ball and $6 for the Ball upgrade', 90000, async () => {
      const now = await state(page);
      if (now.money >= 6 && now.ballsDropped > 0) return now;
      await tap(page, board);
      return null;
    });
    if (!(rich.moneyEarned > start.moneyEarned)) fail('the money did not grow: ' + JSON.stringify(rich));
    // A touch the browser takes back (a system gesture): the finger comes off, and a tap after it
    // still counts.
    const touches = await page.target().createCDPSession();
    await touches.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [board] });
    await touches.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    const beforeTap = (await state(page)).ballsDropped;
    await waitFor('a drop from a tap after a cancelled touch', 30000, async () => {
      if ((await state(page)).ballsDropped > beforeTap) return true;
      await tap(page, board);
      return false;
    });
    const sound = await audio();
    if (silentAtFirst !== 'suspended' || sound !== 'running')
      fail(`the sound did not start with the first touch: ${silentAtFirst} before, ${sound} after`);
    await tap(page, ballButton);
    const bought = await waitFor('the Ball upgrade', 10000, async () => {
      const now = await state(page);
      return now.levels.Ball === start.levels.Ball + 1 ? now : null;
    });
    // Escape closes the desktop game's window; the page has no window to close and plays on.
    const beforeEscape = (await state(page)).frames;
    await page.keyboard.press('Escape');
    await waitFor('frames after Escape', 5000, async () => (await state(page)).frames > beforeEscape + 10);
    // Settled: no ball in flight, so the money stays as it is until the reload.
    const settled = await waitFor('the balls to land', 30000, async () => {
      const a = await state(page);
      await new Promise(resolve => setTimeout(resolve, 700));
      const b = await state(page);
      return a.ballsInHand === a.ballSupply && a.money === b.money ? b : null;
    });
    const events = await waitFor('the service events at the collector, the refused batch again', 20000, () => {
      const sent = batches.flatMap(batch => batch.events || []);
      const again = refused.length > 0 && (refused[0].events || []).every(event => sent.some(e => e.id === event.id));
      return again && sent.some(event => event.service && event.call) ? sent : null;
    });
    if ([...refused, ...batches].some(batch => !Array.isArray(batch.events) || typeof batch.dropped !== 'number'))
      fail('a batch the collector got is not {dropped, events}: ' + JSON.stringify(batches));
    // Everything arrives once, in order, the refused batch included.
    const ids = events.map(event => event.id);
    if (ids.some((id, i) => i > 0 && id <= ids[i - 1]) || !refused[0].events.every(event => ids.includes(event.id)))
      fail(`the events arrived out of order, twice or not at all: refused ${JSON.stringify(refused[0].events.map(e => e.id))}, got ${JSON.stringify(ids)}`);
    await new Promise(resolve => setTimeout(resolve, 1500));  // past the storage's throttle
    // The same address again: a reload, left in the background during its boot for longer than
    // the boot may take on show.
    await openGame(page, url, 11000);
    const reloaded = await waitFor('the reloaded game', 90000, () => state(page));
    if (reloaded.levels.Ball !== bought.levels.Ball || reloaded.money !== settled.money)
      fail(`progress lost on reload: before ${JSON.stringify(settled)}, after ${JSON.stringify(reloaded)}`);
    const second = await checkSecondTab(browser, page, url);
    await checkStorageBlocked(browser, url);
    await openGame(page, url);
    const after = await state(page);
    if (after.money !== second.money || after.levels.Ball !== second.levels.Ball)
      fail(`the progress of the second tab was not kept (or a page that could not read its storage wrote over it): saved ${JSON.stringify(second)}, found ${JSON.stringify(after)}`);
    const last = await checkStorageFull(browser, url, game.origin);
    await checkStopSaid(browser, game.origin);
    if (consoleErrors.length > 0) fail('errors on the game page\'s console:\n  ' + consoleErrors.join('\n  '));
    console.log(`browser test: main scene ready after ${opened.readyMs} ms; first frame at ${Math.round(opened.firstFrameMs)} ms;` +
                ` Ball level ${reloaded.levels.Ball} and $${reloaded.money} kept across the reload;` +
                ` $${second.money} kept from a second tab; $${last.money} saved after the storage was full;` +
                ` sound ${sound} after the first touch; ${events.length} service events in ${batches.length} batches` +
                ` after ${refused[0].events.length} refused once` +
                ` (${[...new Set(events.map(event => event.service + '.' + event.call))].slice(0, 4).join(', ')})`);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    game.server.kill('SIGTERM');
    services.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch(error => fail(error.stack || String(error)));
