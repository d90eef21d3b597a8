'use strict';
// What the suites of many people at once share: the rounds of a race, the
// upload folder and the answers of the record pages, another client of the
// database.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { spawn } = require('node:child_process');
const h = require('./harness');
const { multipart } = require('./multipart');
const { assert } = h;

// Sends a post to a table's page but for its last byte; release() sends
// that byte and gives the page.
function held(fields, files = {}, script = 'photos_view.php') {
  const { type, body } = multipart(Object.entries(fields), Object.entries(files));
  const page = h.url(script);
  const { hostname, port } = new URL(page);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: hostname, port, path: `/${script}`, method: 'POST', agent: false,
      headers: { 'Content-Type': type, 'Content-Length': body.length, Origin: h.cfg.base, Referer: page } });
    const answer = new Promise((done, fail) => {
      req.on('response', (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => done(Buffer.concat(chunks).toString('latin1')));
      });
      req.on('error', fail);
    });
    req.on('error', reject);
    req.write(body.subarray(0, body.length - 1), () => resolve(() => { req.end(body.subarray(body.length - 1)); return answer; }));
  });
}

// Sends count posts, make(i) giving the i-th as [fields, files, script], with
// no more than atOnce of them on their way at a time; gives their pages in
// the posts' order.
async function inTurns(count, atOnce, make) {
  const pages = new Array(count);
  let next = 0;
  const sender = async () => {
    while (next < count) {
      const i = next++;
      const [fields, files, script] = make(i);
      pages[i] = await (await held(fields, files, script))();
    }
  };
  await Promise.all(Array.from({ length: atOnce }, sender));
  return pages;
}

// Posts sent whole, each page kept in the log of the suite's browser (b,
// h.useBrowser()): send(post) gives the page; sendTimed(post) gives at once
// { done, page, ms }, with the page and the milliseconds it took once done
// resolves. A post is [fields, files, script].
function posting(b) {
  async function send([fields, files = {}, script = 'photos_view.php']) {
    const page = await (await held(fields, files, script))();
    b.log.page(script, page);
    return page;
  }
  function sendTimed(post) {
    const sent = { page: undefined, ms: undefined, start: Date.now() };
    sent.done = send(post).then((page) => { sent.page = page; sent.ms = Date.now() - sent.start; });
    return sent;
  }
  return { send, sendTimed };
}

// The texts of a page's message boxes, the SQL error page's among them.
const boxes = (page) => [...page.matchAll(/<div class=Error>([\s\S]*?)<\/div>/g)].map((m) => h.plain(m[1]));

// What a page answers: null for no message, the text of its one message
// box, or a description of the SQL error page or of several boxes, so that
// a wrong answer shows as itself.
function answer(page) {
  const text = h.plain(page);
  if (text.includes(h.plain(h.tr('sql error:')))) return `the SQL error page: ${text.slice(0, 600)}`;
  const shown = boxes(page);
  if (shown.length > 1) return `${shown.length} message boxes: ${shown.join(' | ')}`;
  return shown.length ? shown[0] : null;
}

// Stores count records of a table with a title, a picture that gets a new
// name and a scan that keeps its own, through its page, a few requests at a
// time, each bringing both files: each answers with no message and goes on
// to its record, which names its own files with their bytes; the upload
// folder holds the files the table's records name and no other. log reads
// the pages for PHP's messages.
let storedWithFiles = 0;
async function storeWithFiles(log, table, count, atOnce = 8) {
  const first = storedWithFiles;
  storedWithFiles += count;
  const title = (i) => `R${first + i}`;
  const script = `${table}_view.php`;
  const pages = await inTurns(count, atOnce, (i) => [{ insert_x: '1', title: title(i) }, {
    picture: { name: 'p.png', bytes: `picture of ${title(i)}` },
    scan: { name: `scan-${first + i}.png`, bytes: `scan of ${title(i)}` },
  }, script]);
  pages.forEach((p) => log.page(script, p));
  const messages = pages.flatMap((p, i) => boxes(p).map((m) => `${title(i)}: ${m}`));
  assert.deepEqual(messages, [], 'every record with files is stored, with no message');
  const rows = h.query(`select id, title, picture, scan from ${table} order by id`);
  const files = folderState();
  const byTitle = Object.fromEntries(rows.map((r) => [r[1], r]));
  pages.forEach((p, i) => {
    const row = byTitle[title(i)];
    assert.ok(row, `${title(i)} is stored`);
    assert.equal(answeredKey(p), row[0], `${title(i)} goes on to its record`);
    assert.equal(files[row[2]], `picture of ${title(i)}`, `the picture of ${title(i)}`);
    assert.equal(files[row[3]], `scan of ${title(i)}`, `the scan of ${title(i)}`);
  });
  assert.deepEqual(Object.keys(files).sort(), rows.flatMap((r) => [r[2], r[3]]).filter((f) => f !== null).sort(),
    'the folder holds the files of the records only');
}

// The upload folder, name -> bytes as text, without the support image; a
// file waiting under a hidden name counts as any other.
function folderState() {
  const dir = path.join(h.cfg.app, h.tr('ImageFolder'));
  return Object.fromEntries(fs.readdirSync(dir).filter((f) => f !== 'blank.gif').sort()
    .map((f) => [f, fs.readFileSync(path.join(dir, f), 'latin1')]));
}

// Runs the rounds of a race, each judged on its own; fails at the end with
// every round that went wrong, so that the count shows how often the race
// was met.
async function rounds(t, count, round) {
  const wrong = [];
  for (let i = 1; i <= count; i++) {
    try {
      await round(i);
    } catch (e) {
      if (!(e instanceof assert.AssertionError)) throw e;
      wrong.push(`round ${i}: ${e.message.split('\n')[0]}`);
    }
  }
  t.diagnostic(`${count} rounds, ${wrong.length} wrong`);
  assert.deepEqual(wrong, [], `${wrong.length} of ${count} rounds went wrong:\n${wrong.join('\n')}`);
}

// The key of the record that an insert's page sends the browser on to.
function answeredKey(page) {
  const m = page.match(/<META HTTP-EQUIV=["']Refresh["'] CONTENT=["']0;url=[^"']*[?&]SelectedID=([^&"']*)/i);
  return m ? decodeURIComponent(m[1]) : null;
}

// The text of a request refused as a whole, or of a value refused with its
// field's caption.
const refusal = (key, caption) => h.plain(`${h.tr('error:')} ${caption ? `'${caption}': ` : ''}${h.tr(key)}`);

// A client session of its own, whose statements go straight to the server
// on the port given: a transaction held open, a lock.
function holder(port = h.cfg.db.port) {
  const p = spawn('mariadb', ['--no-defaults', `-h${h.cfg.db.host}`, `-P${port}`, `-u${h.cfg.db.user}`, `-p${h.cfg.db.pass}`, h.cfg.db.name],
    { stdio: ['pipe', 'ignore', 'inherit'] });
  const ended = new Promise((resolve) => p.on('exit', resolve));
  return { run: (sql) => p.stdin.write(`${sql}\n`), end: (sql) => { p.stdin.end(`${sql}\n`); return ended; } };
}

module.exports = { held, posting, inTurns, boxes, answer, storeWithFiles, folderState, rounds, answeredKey, refusal, holder };
