'use strict';
// The clients of run.sh: each posts the detail form of an application's
// photos table, as a browser does (multipart, its Origin and Referer), one
// request after the other, for a number of seconds per kind of request and
// application. Each client updates a record of its own. The applications
// take turns, kind by kind and round by round, so that each meets the same
// machine. Prints the requests per second of each kind and application,
// each beside the first application's, and the requests that did not end
// as stored.
//
//   node load.js CLIENTS SECONDS ROUNDS NAME=BASE...
const http = require('node:http');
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
  return { rate: done / ((Date.now() - start) / 1000), done, wrong };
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
  for (let round = 1; round <= roundCount; round++) {
    for (const [kind, form] of Object.entries(kinds)) {
      let first = null;
      for (const app of apps) {
        const m = await measure(app, form, round);
        first = first || m;
        console.log(`${String(round).padStart(2)}  ${kind.padEnd(20)} ${app.name.padEnd(width)} ${String(m.done).padStart(6)} requests  `
          + `${m.rate.toFixed(1).padStart(7)} per second  ${(m.rate / first.rate).toFixed(2)}${m.wrong ? `  ${m.wrong} not stored` : ''}`);
      }
    }
  }
  agent.destroy();
})();
