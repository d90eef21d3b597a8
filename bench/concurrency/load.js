'use strict';
// The clients of run.sh: each posts the detail form of an application's
// photos table, as a browser does (multipart, its Origin and Referer), one
// request after the other, for a number of seconds per kind of request and
// application. Each client updates a record of its own. The applications
// take turns, kind by kind, and each round moves the first to the end: the
// one that runs right after another meets what that one left (uploaded
// files still being written back), so over as many rounds as applications
// each holds each place once. The disks are synced before each turn for
// the same reason. Prints each round's requests per second of each kind
// and application, each beside the first application given, with the
// order of that round; then the same over all rounds, and the requests
// that did not end as stored.
//
//   node load.js CLIENTS SECONDS ROUNDS NAME=BASE...
const http = require('node:http');
const { execFileSync } = require('node:child_process');
const { multipart } = require('../../tests/e2e/lib/multipart');

const [clients, seconds, roundCount] = process.argv.slice(2, 5).map(Number);
const apps = process.argv.slice(5).map((a) => {
  const at = a.indexOf('=');
  return { name: a.slice(0, at), page: `${a.slice(at + 1)}/photos_view.php` };
});
const agent = new http.Agent({ keepAlive: true });
const picture = Buffer.alloc(20000, 0x61);

function post(app, fields, files) {
  const { type, body } = multipart(Object.entries(fields), Object.entries(files).map(([k, name]) => [k, { name, bytes: picture }]));
  const { hostname, port, pathname, origin } = new URL(app.page);
  return new Promise((resolve) => {
    const req = http.request({ host: hostname, port, path: pathname, method: 'POST', agent,
      headers: { 'Content-Type': type, 'Content-Length': body.length, Origin: origin, Referer: app.page } },
    (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, text: Buffer.concat(chunks).toString('latin1') }));
    });
    req.on('error', (e) => resolve({ status: 0, text: String(e) }));
    req.end(body);
  });
}

const kinds = {
  'insert': (c, n) => [{ insert_x: '1', title: `c${c} n${n}`, code: '' }, {}],
  'update': (c, n, id) => [{ update_x: '1', SelectedID: id, title: `c${c} n${n}`, code: '' }, {}],
  'insert with uploads': (c, n) => [{ insert_x: '1', title: `c${c} n${n}`, code: '' }, { picture: 'p.png', scan: `s-${c}-${n}.png` }],
  'update with uploads': (c, n, id) => [{ update_x: '1', SelectedID: id, title: `c${c} n${n}`, code: '' }, { picture: 'p.png', scan: `own-${c}.png` }],
};

async function measure(app, form, round) {
  let done = 0, wrong = 0;
  const start = Date.now(), end = start + seconds * 1000;
  await Promise.all(app.own.map(async (id, c) => {
    for (let n = 0; Date.now() < end; n++) {
      const r = await post(app, ...form(c, `${round}-${n}`, id));
      done++;
      if (r.status !== 200 || /<div class=Error>|SQL error/.test(r.text)) wrong++;
    }
  }));
  const took = (Date.now() - start) / 1000;
  return { rate: done / took, done, wrong, seconds: took };
}

(async () => {
  // a record of each client's own, in each application
  for (const app of apps) {
    app.own = [];
    for (let c = 0; c < clients; c++) {
      const r = await post(app, { insert_x: '1', title: `client ${c}`, code: '' }, {});
      app.own.push((r.text.match(/SelectedID=(\d+)/) || [])[1]);
    }
  }
  const width = Math.max(...apps.map((a) => a.name.length));
  const line = (label, kind, app, m, first) => console.log(`${label.padStart(5)}  ${kind.padEnd(20)} ${app.name.padEnd(width)} `
    + `${String(m.done).padStart(7)} requests  ${m.rate.toFixed(1).padStart(7)} per second  ${(m.rate / first.rate).toFixed(2)}`
    + `${m.wrong ? `  ${m.wrong} not stored` : ''}`);
  const total = {};
  for (let round = 1; round <= roundCount; round++) {
    const shift = (round - 1) % apps.length;
    const order = [...apps.slice(shift), ...apps.slice(0, shift)];
    console.log(`round ${round}, in the order ${order.map((a) => a.name).join(' ')}`);
    for (const [kind, form] of Object.entries(kinds)) {
      const got = new Map();
      for (const app of order) {
        execFileSync('sync');
        got.set(app, await measure(app, form, round));
      }
      total[kind] = total[kind] || new Map(apps.map((a) => [a, { done: 0, wrong: 0, seconds: 0 }]));
      for (const app of apps) {
        const m = got.get(app), t = total[kind].get(app);
        t.done += m.done;
        t.wrong += m.wrong;
        t.seconds += m.seconds;
        line(String(round), kind, app, m, got.get(apps[0]));
      }
    }
  }
  if (roundCount % apps.length)
    console.log(`${roundCount} rounds are no multiple of ${apps.length} applications: the places were not shared alike`);
  console.log('all rounds');
  for (const [kind, byApp] of Object.entries(total)) {
    for (const t of byApp.values())
      t.rate = t.done / t.seconds;
    for (const app of apps)
      line('all', kind, app, byApp.get(app), byApp.get(apps[0]));
  }
  agent.destroy();
})();
