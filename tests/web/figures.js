// Figures of the browser build, run by hand (not part of the suite):
//   NODE_PATH=$(bash node_packages.sh) node figures.js <build/web folder> <desktop pegfall executable>
// Plays one scripted scene with 1,000 balls (the ball supply raised to 1,000 at once, a tap on
// the board ten times a second) in headless Chromium on a phone-sized screen and reports the
// page's main-thread time a frame and its frame interval between game seconds 20 and 30,
// with the balls in flight. The same script is what the native figures are taken with
// (pegfall --headless --script).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webFolder, desktopGame] = process.argv.slice(2);
const kBalls = 1000, kStartSupply = 2, kUntil = 32;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The script: the supply raised at once, then ten taps a second in the middle of the board.
function ballScript() {
  const lines = [];
  const raise = { object: 'BoardController', component: 'BoardBallController', operation: 'UpgradeTotalBallCount' };
  for (let i = kStartSupply; i < kBalls; ++i) lines.push(JSON.stringify({ time: 0.05, call: raise }));
  for (let t = 0.2; t < kUntil; t += 0.1) lines.push(JSON.stringify({ time: Number(t.toFixed(2)), tap: [270, 430] }));
  return lines.join('\n') + '\n';
}

async function main() {
  const script = ballScript();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pegfall-figures-'));
  fs.writeFileSync(path.join(work, 'balls.jsonl'), script);
  console.log('figures: script ' + path.join(work, 'balls.jsonl'));
  const server = spawn(desktopGame, ['--serve-web', '0'], { cwd: path.resolve(webFolder, '../..'), stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => server.kill('SIGKILL'));
  const origin = await new Promise(resolve => server.stdout.on('data', chunk => {
    const found = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+/);
    if (found) resolve(found[0]);
  }));
  const flags = ['--headless', '--disable-gpu', '--no-first-run', '--user-data-dir=' + path.join(work, 'profile')];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags, ignoreDefaultArgs: ['--headless=new'] });
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  // The script file is written into the page's file system before the game's main() runs.
  await page.evaluateOnNewDocument(text => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: value => {
      if (value === module) return;
      module = value;
      module.preRun = [].concat(module.preRun || [], () => module.FS.writeFile('/balls.jsonl', text));
    } });
    window.pegfallFrames = 0;
    const original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => original(time => { ++window.pegfallFrames; callback(time); });
  }, script);
  await page.goto(`${origin}/?args=${encodeURIComponent('--script /balls.jsonl')}`);
  const state = () => page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? JSON.parse(Module.ccall('pegfall_state_json', 'string', [], []) || 'null') : null);
  const gameTime = async () => { const now = await state(); return now ? now.gameSeconds - (now.boot.mainSceneLoadedAt || 0) : 0; };
  const until = async seconds => { while ((await gameTime()) < seconds) await new Promise(resolve => setTimeout(resolve, 100)); };
  await until(20);
  const before = { metrics: await page.metrics(), frames: await page.evaluate(() => window.pegfallFrames), at: Date.now(), state: await state() };
  await until(30);
  const after = { metrics: await page.metrics(), frames: await page.evaluate(() => window.pegfallFrames), at: Date.now(), state: await state() };
  const frames = after.frames - before.frames;
  const taskMs = (after.metrics.TaskDuration - before.metrics.TaskDuration) * 1000 / frames;
  const scriptMs = (after.metrics.ScriptDuration - before.metrics.ScriptDuration) * 1000 / frames;
  const inFlight = s => s.ballSupply - s.ballsInHand;
  console.log(`figures: page, ${frames} frames from game second 20 to 30: main thread ${taskMs.toFixed(2)} ms a frame` +
              ` (script ${scriptMs.toFixed(2)} ms), frame interval ${((after.at - before.at) / frames).toFixed(2)} ms;` +
              ` balls in flight ${inFlight(before.state)} then ${inFlight(after.state)} of ${after.state.ballSupply}`);
  await browser.close();
  server.kill('SIGTERM');
}

main().catch(error => { console.error(error); process.exit(1); });
