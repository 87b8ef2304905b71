// The page served from web/ on a free port and opened in Debian's headless Chromium:
// what the test, the screenshot and the benchmark share.
'use strict';

const { spawn } = require('node:child_process');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');

function StartServer() {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory',
                                     path.join(root, 'web')], { stdio: ['ignore', 'pipe', 'ignore'] });
    return new Promise((resolve, reject) => {
        server.stdout.on('data', (data) => {
            const port = /port (\d+)/.exec(String(data));
            if (port) resolve({ server, address: `http://127.0.0.1:${port[1]}/` });
        });
        server.on('exit', (code) => reject(new Error(`http.server ended (${code})`)));
    });
}

// { server, browser, page } with the page loaded and its viewer made; `extraArgs` go to
// the browser after the harness's own.
async function OpenPage(extraArgs = []) {
    const { server, address } = await StartServer();
    const args = ['--disable-gpu', ...extraArgs];
    // Chromium's sandbox refuses root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
    const page = await browser.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.kyrolane !== undefined);
    return { server, browser, page };
}

async function Close({ server, browser }) {
    if (browser) await browser.close();
    if (server) server.kill();
}

module.exports = { root, OpenPage, Close };
