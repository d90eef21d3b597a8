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

module.exports = { held, folderState, rounds, answeredKey, refusal, holder };
