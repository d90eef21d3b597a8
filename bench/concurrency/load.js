'use strict';
// The clients of run.sh: each asks an application's photos table for what
// its people ask most, the list page and the detail form of a record beside
// the list, and posts the detail form as a browser does (multipart, its
// Origin and Referer): inserts and updates, with and without uploads. One
// request after the other, per kind of request and application. Each client
// shows and updates a record of its own. The applications take turns, kind
// by kind, and each round moves the first to the end: the one that runs
// right after another meets what that one left (uploaded files still being
// written back), so over as many rounds as applications each holds each
// place once. The disks are synced before each turn for the same reason.
// After each turn the application's photos are its clients' own records
// again, and its upload folder holds their files only: the list counts the
// rows and an upload looks for its name in them, so that a table grown by
// the turns before would make each turn slower than the one before, and the
// faster application, which inserted more, slower than the other.
//
// The applications of a turn serve the same requests: the first of the
// order sends for the seconds given, and each client sends as many to the
// others. An insert's answer lists the table, which grows as the turn goes
// on: in a turn of a fixed time the faster application would list more
// rows than the other for every insert.
//
// Prints each round's requests per second of each kind and application,
// each beside the first application given, with the order of that round;
// then the same over all rounds, and the requests answered wrongly (not
// 200, an error box or a PHP message in the page, a detail page without
// the record's form). Beside them the CPU time per request of the web
// server (every process of its process group, its workers or children
// too), with its ratio to the first application's, of the database server,
// and of these clients: read from /proc before and after each turn, so
// that what else the machine runs does not count.
//
//   node load.js CLIENTS SECONDS ROUNDS WEB_PGID DB_PGID DB_SOCKET NAME=BASE=FOLDER=DATABASE...
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { multipart } = require('../../tests/e2e/lib/multipart');
const { phpMessages } = require('../../tests/e2e/lib/phpmessages');

const [clients, seconds, roundCount, webGroup, dbGroup] = process.argv.slice(2, 7).map(Number);
const dbSocket = process.argv[7];
const apps = process.argv.slice(8).map((a) => {
  const [name, base, folder, database] = a.split('=');
  return { name, page: `${base}/photos_view.php`, uploads: path.join(folder, 'images'), database };
});
const agent = new http.Agent({ keepAlive: true });
const picture = Buffer.alloc(20000, 0x61);
const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString());

function request(app, method, query, body, headers) {
  const { hostname, port, pathname, origin } = new URL(app.page);
  return new Promise((resolve) => {
    const req = http.request({ host: hostname, port, path: pathname + query, method, agent,
      headers: body ? { ...headers, 'Content-Length': body.length, Origin: origin, Referer: app.page } : {} },
    (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, text: Buffer.concat(chunks).toString('latin1') }));
    });
    req.on('error', (e) => resolve({ status: 0, text: String(e) }));
    req.end(body);
  });
}

function post(app, fields, files) {
  const { type, body } = multipart(Object.entries(fields), Object.entries(files).map(([k, name]) => [k, { name, bytes: picture }]));
  return request(app, 'POST', '', body, { 'Content-Type': type });
}

const get = (app, query) => request(app, 'GET', query);

// Each kind: the request of client c, in its n-th go, on its record id; and
// what else than an error box or a PHP message makes its answer wrong.
const kinds = {
  'list page': { send: (app) => get(app, '') },
  'detail page': { send: (app, c, n, id) => get(app, `?SelectedID=${id}`), expect: / name=update / },
  'insert': { send: (app, c, n) => post(app, { insert_x: '1', title: `c${c} n${n}`, code: '' }, {}) },
  'update': { send: (app, c, n, id) => post(app, { update_x: '1', SelectedID: id, title: `c${c} n${n}`, code: '' }, {}) },
  'insert with uploads': {
    send: (app, c, n) => post(app, { insert_x: '1', title: `c${c} n${n}`, code: '' }, { picture: 'p.png', scan: `s-${c}-${n}.png` }) },
  'update with uploads': {
    send: (app, c, n, id) => post(app, { update_x: '1', SelectedID: id, title: `c${c} n${n}`, code: '' }, { picture: 'p.png', scan: `own-${c}.png` }) },
};
for (const [name, kind] of Object.entries(kinds)) kind.name = name;

// CPU time in ms that the processes of a process group used so far; the
// time of children they waited for counts with them.
function groupCpu(group) {
  let sum = 0;
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch {
      continue; // ended meanwhile
    }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(f[2]) === group) sum += Number(f[11]) + Number(f[12]) + Number(f[13]) + Number(f[14]);
  }
  return sum * tick;
}

function cpuNow() {
  const own = process.cpuUsage();
  return { web: groupCpu(webGroup), db: groupCpu(dbGroup), bench: (own.user + own.system) / 1000 };
}

// The words of PHP's messages: a page without any of them holds none, which
// is cheaper to see than to look for the messages in each line, and the
// clients then stay far from being what limits the rate.
const mayHoldPhpMessage = /error|Warning|Notice|Deprecated|Strict Standards/;

function sql(app, statements) {
  return execFileSync('mariadb', ['--no-defaults', `--socket=${dbSocket}`, '-uroot', '-N', '-B', app.database, '-e', statements])
    .toString('latin1');
}

// The photos back to the clients' own records, the upload folder to what it
// held at first and their files.
function reset(app) {
  const keep = new Set(sql(app, `DELETE FROM photos WHERE id NOT IN (${app.own.join(',')}); SELECT picture, scan FROM photos`)
    .split(/[\t\n]/));
  for (const f of fs.readdirSync(app.uploads))
    if (!keep.has(f) && !app.uploadsAtFirst.has(f)) fs.rmSync(path.join(app.uploads, f), { force: true });
}

// What a wrong answer said, to tell a refusal from a fault: its error box,
// else its status or its start
const wrongAnswers = new Map();
function answerText(r) {
  const box = r.text.match(/<div class=Error>([\s\S]*?)<\/div>/);
  const text = r.status !== 200 ? `status ${r.status} ${r.text}` : box ? box[1] : r.text;
  return text.replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim().slice(0, 160);
}

// One turn: each client sends its requests one after the other, for the
// seconds given, or as many as its quota, the requests that client sent in
// the first turn of the kind.
async function measure(app, kind, round, quota) {
  let done = 0, wrong = 0;
  const sent = app.own.map(() => 0);
  const before = cpuNow();
  const start = Date.now(), end = start + seconds * 1000;
  await Promise.all(app.own.map(async (id, c) => {
    for (let n = 0; quota ? n < quota[c] : Date.now() < end; n++, sent[c]++) {
      const r = await kind.send(app, c, `${round}-${n}`, id);
      done++;
      if (r.status !== 200 || /<div class=Error>|SQL error/.test(r.text) || (mayHoldPhpMessage.test(r.text) && phpMessages(r.text).length)
        || (kind.expect && !kind.expect.test(r.text))) {
        wrong++;
        const why = `${kind.name}, ${app.name}: ${answerText(r)}`;
        wrongAnswers.set(why, (wrongAnswers.get(why) || 0) + 1);
      }
    }
  }));
  const took = (Date.now() - start) / 1000;
  const after = cpuNow();
  const cpu = Object.fromEntries(Object.keys(after).map((k) => [k, after[k] - before[k]]));
  return { rate: done / took, done, wrong, seconds: took, cpu, sent };
}

(async () => {
  // a record of each client's own, in each application
  for (const app of apps) {
    app.uploadsAtFirst = new Set(fs.readdirSync(app.uploads));
    app.own = [];
    for (let c = 0; c < clients; c++) {
      const r = await post(app, { insert_x: '1', title: `client ${c}`, code: '' }, {});
      app.own.push((r.text.match(/SelectedID=(\d+)/) || [])[1]);
    }
  }
  const width = Math.max(...apps.map((a) => a.name.length));
  const ms = (m, k) => m.cpu[k] / m.done;
  const line = (label, kind, app, m, first) => console.log(`${label.padStart(5)}  ${kind.padEnd(20)} ${app.name.padEnd(width)} `
    + `${String(m.done).padStart(7)} requests ${m.rate.toFixed(1).padStart(7)}/s ${(m.rate / first.rate).toFixed(2)}  `
    + `CPU ms per request: web ${ms(m, 'web').toFixed(2).padStart(6)} ${(ms(m, 'web') / ms(first, 'web')).toFixed(2)}  `
    + `db ${ms(m, 'db').toFixed(2).padStart(5)}  bench ${ms(m, 'bench').toFixed(2).padStart(5)}`
    + `${m.wrong ? `  ${m.wrong} wrong` : ''}`);
  const total = {};
  for (let round = 1; round <= roundCount; round++) {
    const shift = (round - 1) % apps.length;
    const order = [...apps.slice(shift), ...apps.slice(0, shift)];
    console.log(`round ${round}, in the order ${order.map((a) => a.name).join(' ')}`);
    for (const [name, kind] of Object.entries(kinds)) {
      const got = new Map();
      for (const app of order) {
        execFileSync('sync');
        got.set(app, await measure(app, kind, round, got.size ? got.get(order[0]).sent : null));
        reset(app);
      }
      total[name] = total[name] || new Map(apps.map((a) => [a, { done: 0, wrong: 0, seconds: 0, cpu: { web: 0, db: 0, bench: 0 } }]));
      for (const app of apps) {
        const m = got.get(app), t = total[name].get(app);
        t.done += m.done;
        t.wrong += m.wrong;
        t.seconds += m.seconds;
        for (const k of Object.keys(t.cpu)) t.cpu[k] += m.cpu[k];
        line(String(round), name, app, m, got.get(apps[0]));
      }
    }
  }
  if (roundCount % apps.length)
    console.log(`${roundCount} rounds are no multiple of ${apps.length} applications: the places were not shared alike`);
  console.log('all rounds');
  for (const [name, byApp] of Object.entries(total)) {
    for (const t of byApp.values())
      t.rate = t.done / t.seconds;
    for (const app of apps)
      line('all', name, app, byApp.get(app), byApp.get(apps[0]));
  }
  if (wrongAnswers.size) console.log('answered wrongly');
  for (const [why, count] of wrongAnswers) console.log(`${String(count).padStart(7)}  ${why}`);
  agent.destroy();
})();
