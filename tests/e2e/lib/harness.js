'use strict';
// Shared pieces of the browser scenarios: the browser, the database, the
// PHP error log, the translation texts of the generated application and the
// set-up of a known data set. run.sh starts the servers and passes their
// addresses in the environment.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { before, after, beforeEach, afterEach } = require('node:test');
const { chromium } = require('playwright-core');
const { phpMessages } = require('./phpmessages');

function env(name) {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set: run the suite through tests/e2e/run.sh`);
  return v;
}

const cfg = {
  base: env('E2E_BASE_URL'),
  app: env('E2E_APP_DIR'),
  out: env('E2E_OUT'),
  work: env('E2E_WORK'),
  phpLog: env('E2E_PHP_LOG'),
  db: {
    host: env('E2E_DB_HOST'),
    port: env('E2E_DB_PORT'),
    user: env('E2E_DB_USER'),
    pass: env('E2E_DB_PASS'),
    name: env('E2E_DB_NAME'),
    // the ports of a cluster's nodes behind the balancer of port (run.sh
    // --cluster); none for one server
    nodes: String(process.env.E2E_DB_NODES || '').split(',').filter(Boolean).map(Number),
  },
};

const url = (p) => `${cfg.base}/${p.replace(/^\//, '')}`;

// Every test of a file that requires this one, nested ones too, marks its
// start and end in the progress file: run.sh stops the tests once none has
// started or ended for a while, and names the last one.
beforeEach((t) => fs.appendFileSync(env('E2E_PROGRESS'), `started: ${t.name}\n`));
afterEach((t) => fs.appendFileSync(env('E2E_PROGRESS'), `ended: ${t.name}\n`));

// ---------------------------------------------------------------- browser

const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

let profileCounter = 0;

// A fresh browser profile per scenario file; dialogs (the delete
// confirmation) are recorded and accepted unless a test says otherwise.
async function launch() {
  const dir = fs.mkdtempSync(path.join(cfg.work, `profile-${process.pid}-${profileCounter++}-`));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 900 },
  });
  context.setDefaultTimeout(15000);
  const page = context.pages()[0] || (await context.newPage());
  const dialogs = [];
  page.on('dialog', async (d) => {
    dialogs.push({ type: d.type(), message: d.message() });
    if (page.__dismissDialogs) await d.dismiss();
    else await d.accept();
  });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  return { context, page, dialogs, pageErrors };
}

// Runs an action that submits the page and waits for the new document.
async function submit(page, action) {
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), action()]);
}

// Posts fields (name -> value, arrays for repeated names) from the page the
// browser shows, as a real form of the page would, and waits for the answer.
async function postFrom(page, target, fields, { multipart = false } = {}) {
  await submit(page, () => page.evaluate(({ target, fields, multipart }) => {
    const f = document.createElement('form');
    f.method = 'post';
    f.action = target;
    if (multipart) f.enctype = 'multipart/form-data';
    for (const [k, v] of Object.entries(fields)) {
      for (const one of Array.isArray(v) ? v : [v]) {
        const i = document.createElement('input');
        i.type = 'hidden';
        i.name = k;
        i.value = one;
        f.appendChild(i);
      }
    }
    document.body.appendChild(f);
    HTMLFormElement.prototype.submit.call(f);
  }, { target: url(target), fields, multipart }));
}

async function screenshot(page, name) {
  const dir = path.join(cfg.out, 'screenshots');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`), fullPage: true });
}

// ---------------------------------------------------------------- database

// A client of the suite's server, or of the server on port (a node of the
// cluster). On a cluster the node reads once it has applied all that the
// cluster certified before, unless sync is false.
function mariadb(args, input, { port = cfg.db.port, sync = true } = {}) {
  return execFileSync('mariadb', [
    '--no-defaults', `-h${cfg.db.host}`, `-P${port}`, `-u${cfg.db.user}`, `-p${cfg.db.pass}`,
    ...(cfg.db.nodes.length && sync ? ['--init-command=set session wsrep_sync_wait=15'] : []),
    // The application writes latin1 (Windows-1252) to the server, which
    // stores characters, and reads them as utf8mb4; this client reads and
    // writes the same characters in UTF-8.
    '--default-character-set=utf8mb4', ...args,
  ], { input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
}

// Rows of a query as arrays of texts (NULL as null); tabs, line feeds and
// backslashes inside values come escaped as \t, \n and \\. where: the
// server, as mariadb() has it.
function query(sql, where) {
  const outText = mariadb(['-N', '-B', cfg.db.name, '-e', sql], undefined, where);
  return outText.split('\n').filter((l) => l !== '').map((l) => l.split('\t').map((c) => (c === 'NULL' ? null : c)));
}

function scalar(sql, where) {
  const rows = query(sql, where);
  return rows.length ? rows[0][0] : undefined;
}

function exec(sql, where) {
  mariadb([cfg.db.name], sql, where);
}

const q = (s) => (s === null || s === undefined ? 'NULL' : `'${String(s).replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`);

// ---------------------------------------------------------------- PHP messages

// What PHP reported since the watcher was made or last checked: every line
// of its log, and the messages in the pages of the watched browsers.
class PhpLog {
  constructor() {
    this.offset = this.size();
    this.pending = [];
    this.inPages = [];
  }

  size() { return fs.existsSync(cfg.phpLog) ? fs.statSync(cfg.phpLog).size : 0; }

  lines() {
    if (!fs.existsSync(cfg.phpLog)) return [];
    const buf = fs.readFileSync(cfg.phpLog);
    const text = buf.subarray(this.offset).toString('utf8');
    return text.split('\n').filter((l) => l.trim() !== '');
  }

  // Reads every text the application sends to the browser of context.
  watch(context) {
    context.on('response', (r) => {
      if (!r.url().startsWith(cfg.base) || !/^text\//.test(r.headers()['content-type'] || '')) return;
      this.pending.push(r.text().then((t) => { this.page(r.url(), t); }, () => {}));
    });
  }

  // Records the messages of one page that did not come through a watched
  // browser.
  page(address, html) {
    for (const m of phpMessages(html)) this.inPages.push(`${address}: ${m}`);
  }

  assertClean(what = '') {
    const bad = [...this.lines(), ...this.inPages];
    this.skip();
    assert.deepEqual(bad, [], `PHP reported${what ? ` during ${what}` : ''}:\n${bad.join('\n')}`);
  }

  // assertClean once the pages that arrived have been read.
  async check(what = '') {
    await this.settle();
    this.assertClean(what);
  }

  async settle() {
    while (this.pending.length) await Promise.all(this.pending.splice(0));
  }

  skip() {
    this.offset = this.size();
    this.inPages = [];
  }
}

// ---------------------------------------------------------------- texts

let translationCache = null;

// $Translation of the generated application's language.php.
function translations() {
  if (!translationCache) {
    const json = execFileSync('php', ['-d', 'display_errors=stderr', '-r',
      'error_reporting(0); include $argv[1]; echo json_encode($Translation, JSON_INVALID_UTF8_SUBSTITUTE);',
      path.join(cfg.app, 'language.php')], { encoding: 'utf8' });
    translationCache = JSON.parse(json);
  }
  return translationCache;
}

function tr(key) {
  const t = translations();
  assert.ok(Object.prototype.hasOwnProperty.call(t, key), `language.php has no text "${key}"`);
  return t[key];
}

// The visible text of an HTML fragment, the way innerText joins it (tags
// dropped, entities decoded, blanks collapsed) for comparisons.
function plain(html) {
  return String(html).replace(/<[^>]*>/g, '').replace(/&nbsp;/g, ' ').replace(/&amp;/g, '&')
    .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&#0?39;/g, "'")
    .replace(/\s+/g, ' ').trim();
}

const norm = (s) => String(s).replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();

// ---------------------------------------------------------------- set-up

const configured = () => fs.existsSync(path.join(cfg.app, 'config.php'));

// Runs setup.php by a POST when no earlier scenario did (a scenario file can
// then run on its own).
async function ensureSetup(page) {
  if (configured()) return;
  const res = await page.request.post(url('setup.php'), {
    form: {
      dbServer: `${cfg.db.host}:${cfg.db.port}`,
      dbUsername: cfg.db.user,
      dbPassword: cfg.db.pass,
      dbDatabase: cfg.db.name,
    },
  });
  assert.equal(res.status(), 200, 'setup.php answers');
  const html = await res.text();
  assert.deepEqual(phpMessages(html), [], 'setup.php shows no PHP message');
  assert.ok(configured(), `setup.php wrote no config.php:\n${plain(html).slice(0, 2000)}`);
}

// A known data set: 4 categories, 25 products (dates out of text order,
// one product without category, one with a picture), 2 contacts.
const PRODUCT_COUNT = 25;
function seed() {
  exec(`
    SET FOREIGN_KEY_CHECKS=0;
    DELETE FROM products; DELETE FROM categories; DELETE FROM contacts;
    ALTER TABLE products AUTO_INCREMENT=1; ALTER TABLE categories AUTO_INCREMENT=1;
    INSERT INTO categories (id, name, description) VALUES
      (1, 'Tools', 'Hand tools and power tools'),
      (2, 'Books', 'Printed books'),
      (3, 'Garden', NULL),
      (4, 'Appliances', 'Kitchen appliances');
    INSERT INTO contacts (code, name, email) VALUES ('ANNA', 'Anna Berg', 'anna@example.com'), ('BO', 'Bo Lind', NULL);
  `);
  const rows = [];
  for (let i = 1; i <= PRODUCT_COUNT; i++) {
    const cat = i === 25 ? null : ((i - 1) % 3) + 1;           // product 25 has no category
    // Months and years chosen so that the text order of the shown
    // month/day/year differs from the date order.
    const year = 2020 + (i % 5);
    const month = ((i * 7) % 12) + 1;
    const day = ((i * 11) % 28) + 1;
    const added = `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
    const status = ['new', 'on sale', 'discontinued'][i % 3];
    const name = `Product ${String(i).padStart(2, '0')}`;
    rows.push(`(${i}, ${q(name)}, ${cat === null ? 'NULL' : cat}, '${added}', '${status}', ${(i * 1.25).toFixed(2)}, ${q(`Notes for product ${i}`)}, NULL, ${q(`IC${i}`)}, ${q(`SUP-${i}`)})`);
  }
  exec(`INSERT INTO products (id, name, category_id, added, status, price, notes, photo, internal_code, supplier_ref) VALUES ${rows.join(',\n')};`);
}

// The hooks every scenario file shares. Before its tests: a fresh browser
// and, unless setup is false, the application set up and the known data
// set put in (seed). After the set-up and after each test: no PHP message
// logged or shown in a page (checkLog). After the file: the browser closed.
// The object returned gets context, page, dialogs and pageErrors once
// before() has run; its log watches the PHP log and the pages from the
// file's start.
function useBrowser({ setup = true, seed: seeded = true, checkLog = true } = {}) {
  const b = { log: new PhpLog() };
  before(async () => {
    Object.assign(b, await launch());
    b.log.watch(b.context);
    if (setup) {
      await ensureSetup(b.page);
      if (seeded) seed();
      await b.log.check('the set-up');
    }
  });
  after(async () => { await b.context?.close(); });
  if (checkLog) afterEach(() => b.log.check());
  return b;
}

// ---------------------------------------------------------------- list page

// What a list page shows: the title, header captions, the data rows (cell
// texts), the footer text and whether it has sort arrows.
async function readList(page) {
  return page.evaluate(() => {
    const txt = (e) => (e ? e.innerText.replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim() : null);
    const title = txt(document.querySelector('.TableTitle'));
    const headerCells = [...document.querySelectorAll('td.TableHeader')].filter((td) => td.querySelector('div.TableHeader') && !td.closest('table[border="1"]'));
    const headers = headerCells.map((td) => txt(td));
    const rows = [...document.querySelectorAll('tr[onmouseover]')].map((tr) => [...tr.children].filter((c) => c.tagName === 'TD').map((td) => txt(td)));
    const footerDiv = [...document.querySelectorAll('div.TableFooter')].map(txt).filter((t) => t && /\d/.test(t));
    const arrows = [...document.querySelectorAll('td.TableHeader img')].map((i) => ({ src: i.getAttribute('src'), header: txt(i.closest('td')) }));
    const errors = [...document.querySelectorAll('div.Error')].map(txt);
    return { title, headers, rows, footer: footerDiv[0] || null, footers: footerDiv, arrows, errors, body: txt(document.body) };
  });
}

// "records x to y of z" with the numbers filled in.
function footerText(first, last, count) {
  return norm(plain(tr('records x to y of z').replace('<FirstRecord>', first).replace('<LastRecord>', last).replace('<RecordCount>', count)));
}


module.exports = {
  cfg, url, launch, submit, postFrom, screenshot, query, scalar, exec, q, PhpLog, phpMessages, translations, tr,
  plain, norm, configured, ensureSetup, seed, useBrowser, PRODUCT_COUNT, readList, footerText, assert,
};

// ---------------------------------------------------------------- helpers of the scenarios

// The record keys of the rows shown, from the first column (the ID).
async function listIds(page) {
  const l = await readList(page);
  return l.rows.map((r) => r[0]);
}

// Clicks the selection link of the row whose first cell is key.
async function selectRow(page, key) {
  const row = page.locator('tr[onmouseover]').filter({
    has: page.locator('td:first-child', { hasText: new RegExp(`^\\s*${String(key).replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\s*$`) }),
  });
  assert.ok((await row.count()) >= 1, `a row with key ${key} is listed`);
  await submit(page, () => row.first().locator('a').first().click());
}

// The numbers of the "records x to y of z" footer.
async function footerNumbers(page) {
  // The placeholders look like tags: swap them for markers before the
  // text is reduced to what the page shows.
  const marked = tr('records x to y of z').replace('<FirstRecord>', '\u0001').replace('<LastRecord>', '\u0002').replace('<RecordCount>', '\u0003');
  const pattern = norm(plain(marked))
    .replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
    .replace(/[\u0001-\u0003]/g, '(-?\\d*)');
  const l = await readList(page);
  const text = norm(l.body);
  const m = text.match(new RegExp(pattern));
  assert.ok(m, `the footer "${tr('records x to y of z')}" is shown in: ${text.slice(0, 800)}`);
  const order = ['<FirstRecord>', '<LastRecord>', '<RecordCount>']
    .map((k) => ({ k, at: tr('records x to y of z').indexOf(k) })).sort((a, b) => a.at - b.at).map((x) => x.k);
  const v = {};
  order.forEach((k, i) => { v[k] = m[i + 1] === '' ? '' : Number(m[i + 1]); });
  return { first: v['<FirstRecord>'], last: v['<LastRecord>'], count: v['<RecordCount>'] };
}

// Fails on a page that reports an SQL error or PHP output of an error.
async function assertNoSqlError(page, what) {
  const body = await page.innerText('body');
  const sqlErr = plain(tr('sql error:'));
  assert.ok(!body.includes(sqlErr), `${what}: the page reports an SQL error:\n${body.slice(0, 1500)}`);
}

// Value of a detail-form control by name: text boxes and text areas give
// their text, selects the value of the chosen option, null when absent.
async function formValue(page, name) {
  return page.evaluate((name) => {
    const els = [...document.getElementsByName(name)];
    if (!els.length) return null;
    const e = els[0];
    if (e.tagName === 'SELECT') return e.selectedIndex >= 0 ? e.options[e.selectedIndex].value : '';
    if (e.type === 'radio') { const c = els.find((x) => x.checked); return c ? c.value : ''; }
    return e.value;
  }, name);
}

// Chooses a date in the three selects of a date field.
async function setDate(page, field, ymd) {
  const [y, m, d] = ymd.split('-');
  await page.selectOption(`select[name=${field}Year]`, { value: y });
  await page.selectOption(`select[name=${field}Month]`, { value: m });
  await page.selectOption(`select[name=${field}Day]`, { value: d });
}

async function dateValue(page, field) {
  return `${await formValue(page, `${field}Year`)}-${await formValue(page, `${field}Month`)}-${await formValue(page, `${field}Day`)}`;
}

// A valid PNG of w x h pixels, padded with a text chunk to at least size bytes.
function png(size = 0) {
  const zlib = require('node:zlib');
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const c = Buffer.alloc(4); c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const w = 8, hgt = 8;
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0); ihdr.writeUInt32BE(hgt, 4); ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  const raw = Buffer.alloc((w * 3 + 1) * hgt);
  for (let y = 0; y < hgt; y++) for (let x = 0; x < w; x++) { const o = y * (w * 3 + 1) + 1 + x * 3; raw[o] = 200; raw[o + 1] = 40 * y; raw[o + 2] = 30 * x; }
  const parts = [Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw))];
  const now = parts.reduce((a, p) => a + p.length, 0) + 12;
  if (size > now) parts.push(chunk('tEXt', Buffer.concat([Buffer.from('Comment\0'), Buffer.alloc(Math.max(0, size - now - 12 - 8), 'x')])));
  parts.push(chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}

Object.assign(module.exports, { listIds, selectRow, footerNumbers, assertNoSqlError, formValue, setDate, dateValue, png });
