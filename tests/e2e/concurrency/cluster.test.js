'use strict';
// The application of concurrency.tzx against a cluster of three nodes that
// all take writes, behind a round-robin balancer (run.sh --cluster), as a
// team whose users outgrew one server runs it. What it promises on one
// server must hold there: every answer exact, or "not known" with every
// file kept; no record loses a file; no two records name one file; nothing
// a lost connection held holds others up; a conflict the cluster settles
// at commit is run again as a deadlock is, and a taken key still gets the
// field's message. The application reaches the balancer through the
// go-between (lib/dbproxy.js), which holds a chosen statement or answer
// and can send a connection to the node a test wants. Rows are read
// on every node, each once it has applied all that the cluster had
// certified (wsrep_sync_wait), and must agree.
const fs = require('node:fs');
const path = require('node:path');
const { execFile } = require('node:child_process');
const { test } = require('node:test');
const h = require('../lib/harness');
const { appThroughProxy } = require('../lib/appproxy');
const { DbClient } = require('../lib/dbclient');
const { posting, answer, folderState, rounds, answeredKey, refusal } = require('../lib/races');
const { assert } = h;

const b = h.useBrowser({ seed: false });
const { send, sendTimed } = posting(b);

const NODES = h.cfg.db.nodes;
if (NODES.length !== 3) throw new Error('E2E_DB_NODES is not set: run this file through tests/e2e/run.sh --cluster');
const folder = () => path.join(h.cfg.app, h.tr('ImageFolder'));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// ---------------------------------------------------------------- the nodes

// Rows of node n (1 to 3), read once the node applied what the cluster
// certified before, unless sync is false.
const onNode = (n, sql, { sync = true } = {}) => h.query(sql, { port: NODES[n - 1], sync });

// The rows of a query as every node that runs holds them: the same on each.
function everyNode(sql, nodes = [1, 2, 3]) {
  const seen = nodes.map((n) => onNode(n, sql));
  nodes.forEach((n, i) => assert.deepEqual(seen[i], seen[0], `node ${n} holds what node ${nodes[0]} holds for: ${sql}`));
  return seen[0];
}

const connect = (port, db = h.cfg.db.name) => DbClient.connect({ host: h.cfg.db.host, port, user: h.cfg.db.user, pass: h.cfg.db.pass, db });
const node = (n) => connect(NODES[n - 1]);

// The go-between sends the application's next connections, one each, to
// these nodes, past the balancer; those after them reach the balancer.
const routeTo = (...nodes) => proxy.route(...nodes.map((n) => NODES[n - 1]));

// The node whose open transaction belongs to connection id (null: none).
function nodeOfTransaction(id) {
  const on = [1, 2, 3].filter((n) => onNode(n, `select count(*) from information_schema.innodb_trx where trx_mysql_thread_id=${id}`, { sync: false })[0][0] !== '0');
  return on.length === 1 ? on[0] : null;
}

// A connection to node n under the server's id `id`: ids are counted per
// node, so each node can give the same id to a connection of its own. The
// node's count must be below id; connections opened and closed move it on.
async function takeId(n, id) {
  for (;;) {
    const c = await node(n);
    if (c.threadId === id) return c;
    await c.close();
    if (c.threadId > id) assert.fail(`the rig: node ${n} gave id ${c.threadId}, past ${id}`);
  }
}
// Moves node n's count of connection ids beyond every other node's, by
// margin.
async function idsAhead(n, margin) {
  const ids = [];
  for (const m of [1, 2, 3]) { const c = await node(m); ids[m] = c.threadId; await c.close(); }
  const ahead = Math.max(...[1, 2, 3].filter((m) => m !== n).map((m) => ids[m])) + margin - ids[n];
  for (let i = 0; i < ahead; i++) await (await node(n)).close();
}

// ---------------------------------------------------------------- the application

// The application reaches the balancer through the go-between for the
// whole file.
const { proxy } = appThroughProxy();

function reset(sql = '', files = {}) {
  onNode(1, `DELETE FROM photos; ALTER TABLE photos AUTO_INCREMENT=1; DELETE FROM albums; DELETE FROM products; ${sql}`);
  fs.mkdirSync(folder(), { recursive: true });
  for (const f of fs.readdirSync(folder())) if (f !== 'blank.gif') fs.unlinkSync(path.join(folder(), f));
  for (const [f, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder(), f), bytes);
}

const isSqlError = (a) => /^the SQL error page/.test(a || '');

const COMMIT = /^\s*commit\b/i;
const update = (id, title, code, files = {}) => [{ update_x: '1', SelectedID: String(id), title, code }, files, 'photos_view.php'];
const insert = (title, code, files = {}) => [{ insert_x: '1', title, code }, files, 'photos_view.php'];
const PHOTO_ROWS = 'select id, title, picture, scan from photos order by id';

// Each file a photo names holds the bytes of the request whose title the
// row has ("picture of T", "scan of T"); no other file is in the folder
// unless leftovers are allowed.
function judgeFiles(rows, what, { leftovers = false, extra = [] } = {}) {
  const files = folderState();
  const state = `${what}: ${JSON.stringify({ rows, files })}`;
  const named = [];
  for (const [id, title, picture, scan] of rows) {
    for (const [field, file] of [['picture', picture], ['scan', scan]]) {
      if (file === null) continue;
      named.push(file);
      assert.equal(files[file], `${field} of ${title}`, `${state}: the ${field} ${file} of photo ${id}`);
    }
  }
  named.push(...extra);
  if (!leftovers) assert.deepEqual(Object.keys(files).sort(), [...new Set(named)].sort(), `${state}: no file that no record names`);
  return { files, state };
}

// ---------------------------------------------------------------- a lost connection ended on its own node only

// A request's connection is cut before its commit reaches the server, as a
// network cut does: its node keeps the connection with its transaction and
// its locks. The request connects again, to node 2 first, then through
// the balancer; on nodes 2 and 3 a connection of another client has the
// very same id (ids are counted per node) with a transaction open. That
// client's work is its own: it commits. The request answers that nothing
// was saved, and a request on the same record sent to node 1 does not
// wait for what the old connection holds there.
const PROMPT = 15000;
test('a request whose connection is cut before its commit, connecting again to a node where another client has its old id', async () => {
  reset("INSERT INTO photos (id, title, code, picture, scan) VALUES (1, 'old', 'C1', 'p.png', 's.png');",
    { 'p.png': 'picture of old', 's.png': 'scan of old' });
  const both = (who) => ({ picture: { name: 'x.png', bytes: `picture of ${who}` }, scan: { name: 's.png', bytes: `scan of ${who}` } });
  await idsAhead(1, 100);
  routeTo(1);
  const rule = proxy.holdStatement(COMMIT);
  const a = sendTimed(update(1, 'A', 'C1', both('A')));
  const commit = await rule;
  const id = commit.threadId;
  const victims = [];
  let bSent;
  try {
    assert.equal(nodeOfTransaction(id), 1, `the rig: the request's transaction runs on node 1 as connection ${id}`);
    for (const n of [2, 3]) {
      const c = await takeId(n, id);
      await c.query('begin');
      await c.query(`insert into albums (title) values ('other client on node ${n}')`);
      victims.push({ n, c });
    }
    routeTo(2);
    commit.cut();
    await Promise.race([a.done, pause(PROMPT)]);
    const ends = {};
    for (const { n, c } of victims) {
      ends[n] = await c.query('commit').then(() => 'committed', (e) => `ended: ${e.message}`);
    }
    routeTo(1);
    bSent = sendTimed(update(1, 'B', 'C1', both('B')));
    await Promise.race([bSent.done, pause(PROMPT)]);
    const waiting = Object.entries({ A: a, B: bSent }).filter(([, r]) => r.page === undefined).map(([k]) => k);
    // what the old connection still holds ends here, so that the requests
    // end and no later test meets it
    const admin = await node(1);
    await admin.query(`kill connection ${id}`).catch(() => { /* ended already */ });
    admin.close();
    await Promise.race([Promise.all([a.done, bSent.done]), pause(70000)]);
    const answers = { A: answer(a.page), B: answer(bSent.page) };
    const rows = everyNode(PHOTO_ROWS);
    const albums = everyNode('select title from albums order by title').map((r) => r[0]);
    const { state } = judgeFiles(rows, `answers ${JSON.stringify(answers)} after ${JSON.stringify({ A: a.ms, B: bSent.ms })} ms${waiting.length ? `, ${waiting.join(' and ')} answering only once the old connection was ended` : ''}, the other clients ${JSON.stringify(ends)}, albums ${JSON.stringify(albums)}`);
    assert.deepEqual(ends, { 2: 'committed', 3: 'committed' }, `${state}: the other clients' transactions are theirs to end`);
    assert.deepEqual(albums, ['other client on node 2', 'other client on node 3'], `${state}: what they stored`);
    assert.deepEqual(rows.map((r) => [r[0], r[1]]), [['1', 'B']], `${state}: the record`);
    assert.deepEqual(answers, { A: refusal('connection lost'), B: null }, `${state}: the answers`);
    assert.deepEqual(waiting, [], `${state}: each answers within ${PROMPT} ms`);
  } finally {
    for (const { c } of victims) c.close();
    commit.lose();
    await Promise.race([Promise.all([a.done, bSent?.done]), pause(70000)]);
  }
});

// ---------------------------------------------------------------- a mark read where the commit has not arrived

// Another user's large change (an update of 300,000 rows) is committed on
// node 1 just before a request's commit there; the other nodes apply the
// cluster's changes in its order, the large one first, and they are slow
// at it: they stay behind (paused by a read lock) until the request, which
// connected again, reads its mark there, or a few seconds passed. The
// commit's answer is lost, and the request connects again, to node 2,
// which the commit has not reached yet: the
// record is stored, so the request goes on to it with its files, or says
// that the outcome is not known and keeps every file; never that nothing
// was saved.
const BEHIND = 3000;
test('an insert with both kinds of file whose commit on one node is stored and its answer lost, read on a node still applying a large change', async (t) => {
  reset();
  onNode(1, 'create database if not exists cluster_load; create table if not exists cluster_load.bulk (id int primary key, v int not null, pad char(60) not null default \'\'); insert ignore into cluster_load.bulk (id, v) select seq, 0 from seq_1_to_300000;');
  routeTo(1);
  const statementRule = proxy.holdStatement(/^\s*insert into photos\b/i);
  const commitRule = proxy.holdAnswer(COMMIT);
  const a = send(insert('A', 'CA', { picture: { name: 'x.png', bytes: 'picture of A' }, scan: { name: 'n.png', bytes: 'scan of A' } }));
  const statement = await statementRule;
  assert.equal(nodeOfTransaction(statement.threadId), 1, 'the rig: the request runs on node 1');
  const behind = [];
  try {
    for (const n of [2, 3]) {
      const c = await node(n);
      await c.query('flush tables with read lock');
      behind.push(c);
    }
    const other = await node(1);
    await other.query('update cluster_load.bulk set v=v+1');
    other.close();
    statement.release();
    const commit = await commitRule;
    await commit.answered;
    routeTo(2);
    const seen = [2, 3].map((n) => onNode(n, 'select count(*) from photos', { sync: false })[0][0]);
    t.diagnostic(`the record on nodes 2 and 3 as the answer was lost: ${seen}`);
    const markRead = proxy.seen(/\brequest-marks\b.* lock in share mode\s*$/i);
    commit.lose();
    await Promise.race([a, markRead, pause(BEHIND)]);
    await pause(200);
  } finally {
    for (const c of behind) { await c.query('unlock tables').catch(() => {}); c.close(); }
  }
  const page = await a;
  const got = { answer: answer(page), key: answeredKey(page) };
  t.diagnostic(JSON.stringify(got));
  const rows = everyNode(PHOTO_ROWS);
  const unknown = got.answer === refusal('outcome unknown');
  const { state } = judgeFiles(rows, `answer ${JSON.stringify(got)}`, { leftovers: unknown });
  assert.deepEqual(rows.map((r) => [r[1], r[2] !== null, r[3]]), [['A', true, 'n.png']], `${state}: the record is stored with both files`);
  if (!unknown) assert.deepEqual(got, { answer: null, key: rows[0][0] }, `${state}: stored, and on to its record (or the outcome not known)`);
});

// ---------------------------------------------------------------- one file name, one request at a time

// Two inserts bring the same new kept name, on nodes 1 and 2. The first
// is held once it has checked the name, until the other has too or a
// moment passed, so that both would take the name at once if the name's
// lock let them. One is stored with the file; the other is refused
// (the name exists, or the server is busy) and stores nothing.
test('two inserts bringing the same new kept name, started together', async (t) => {
  const checked = /^\s*select\b(?![\s\S]*_lock\()[\s\S]*'n\.gif'/i;
  const outcomes = {};
  await rounds(t, 10, async (round) => {
    reset();
    proxy.forget();
    const rules = [proxy.holdStatement(checked), proxy.holdStatement(checked)];
    // B is sent once A has checked the name
    routeTo(1, 2);
    const posts = ['A', 'B'].map((who) => insert(who, `C${who}`, { scan: { name: 'n.gif', bytes: `scan of ${who}` } }));
    const sent = [send(posts[0])];
    const holds = [await rules[0]];
    sent.push(send(posts[1]));
    const second = await Promise.race([rules[1], pause(1500)]);
    if (second) holds.push(second);
    const pages = Promise.all(sent);
    proxy.forget();
    for (const one of holds) one.release();
    const answers = (await pages).map(answer);
    const rows = everyNode(PHOTO_ROWS);
    const { state } = judgeFiles(rows, `round ${round}, ${holds.length} held at the check, answers ${JSON.stringify(answers)}`);
    const stored = answers.map((x, i) => (x === null ? ['A', 'B'][i] : null)).filter(Boolean);
    assert.deepEqual(rows.map((r) => [r[1], r[3]]), stored.map((who) => [who, 'n.gif']), `${state}: the records of the requests that answered stored`);
    assert.equal(stored.length, 1, `${state}: one of them stores the name`);
    const refused = answers.find((x) => x !== null);
    assert.ok(/^Error: A file named 'n\.gif' exists already/.test(refused) || refused === refusal('server busy'), `${state}: the other is refused`);
    outcomes[holds.length] = (outcomes[holds.length] || 0) + 1;
  }).finally(() => t.diagnostic(`requests held at the check together: ${JSON.stringify(outcomes)}`));
});

// ---------------------------------------------------------------- many users on the same records

// Users post updates of the same photos (each bringing a picture and the
// record's own kept scan) and inserts and deletes of products whose codes
// they share, through the balancer, for a while. Every answer is one a
// single server gives: stored, the code taken (with the field's message),
// the record gone; "busy" only rarely; never the SQL error page. Rows agree
// on every node, and every file a record names holds the bytes of the
// request whose values the record holds.
const CODES = ['K1', 'K2', 'K3', 'K4', 'K5', 'K6'];
async function underLoad({ users, seconds, during = async () => {}, post }) {
  const answers = [];
  const end = Date.now() + seconds * 1000;
  let n = 0;
  const user = async (u) => {
    while (Date.now() < end) {
      const i = n++;
      const [what, request] = post(u, i);
      const page = await send(request);
      answers.push({ what, answer: answer(page), key: answeredKey(page) });
    }
  };
  const work = Promise.all(Array.from({ length: users }, (_, u) => user(u)));
  try {
    await during();
  } finally {
    await work;
  }
  return answers;
}

// The answers counted by kind of request and by what they said.
function tally(answers) {
  const out = {};
  for (const { what, answer: a } of answers) {
    const kind = (out[what.split(' ')[0]] ??= {});
    const said = a === null ? 'stored' : a.slice(0, 60);
    kind[said] = (kind[said] || 0) + 1;
  }
  return out;
}

const PHOTOS_SEED = "INSERT INTO photos (id, title, code, picture, scan) VALUES (1, 'old1', 'C1', 'p1.png', 's1.png'), (2, 'old2', 'C2', 'p2.png', 's2.png'), (3, 'old3', 'C3', 'p3.png', 's3.png'), (4, 'old4', 'C4', 'p4.png', 's4.png');";
const PHOTOS_FILES = Object.fromEntries([1, 2, 3, 4].flatMap((r) => [[`p${r}.png`, `picture of old${r}`], [`s${r}.png`, `scan of old${r}`]]));
const photoUpdate = (title, r) => update(r, title, `C${r}`, { picture: { name: 'x.png', bytes: `picture of ${title}` }, scan: { name: `s${r}.png`, bytes: `scan of ${title}` } });

test('16 users on the same records through the balancer', async (t) => {
  reset(PHOTOS_SEED, PHOTOS_FILES);
  const answers = await underLoad({
    users: 16,
    seconds: 25,
    post: (u, i) => {
      const title = `U${u}-${i}`;
      const pick = i % 4;
      const code = CODES[(u * 7 + i) % CODES.length];
      if (pick < 2) return ['update', photoUpdate(title, (i % 4) + 1)];
      if (pick === 2) return ['insert', [{ insert_x: '1', code, name: title }, { photo: { name: 'x.png', bytes: `photo of ${title}` } }, 'products_view.php']];
      return ['delete', [{ delete_x: '1', SelectedID: code }, {}, 'products_view.php']];
    },
  });
  const count = (f) => answers.filter(f).length;
  const busy = count((x) => x.answer === refusal('server busy'));
  const sqlErrors = answers.filter((x) => isSqlError(x.answer));
  // what each kind of request may answer on one server
  const truthful = {
    update: [null, refusal('server busy')],
    insert: [null, refusal('server busy'), refusal('value taken', 'Code')],
    delete: [null, refusal('server busy'), refusal('record gone')],
  };
  const other = answers.filter((x) => !truthful[x.what].includes(x.answer) && !isSqlError(x.answer));
  const figures = { answers: answers.length, busy, sqlErrors: sqlErrors.length, other: other.length };
  t.diagnostic(JSON.stringify({ ...figures, byKind: tally(answers) }));
  const rows = everyNode(PHOTO_ROWS);
  const products = everyNode('select code, name, photo from products order by code');
  const productFiles = products.map((p) => p[2]).filter(Boolean);
  const { files, state } = judgeFiles(rows, JSON.stringify(figures), { extra: productFiles });
  for (const [code, name, photo] of products) if (photo !== null) assert.equal(files[photo], `photo of ${name}`, `${state}: the photo of ${code}`);
  assert.deepEqual(other.slice(0, 5).map((x) => `${x.what}: ${x.answer}`), [], `${state}: ${other.length} answers that a single server never gives`);
  assert.deepEqual(sqlErrors.slice(0, 3).map((x) => `${x.what}: ${x.answer}`), [], `${state}: ${sqlErrors.length} SQL error pages`);
  assert.ok(busy <= answers.length * 0.002, `${state}: ${busy} of ${answers.length} answers "busy"`);
});

// ---------------------------------------------------------------- a node killed under load

// Users update the same photos and insert photos with files of their own
// through the balancer; a node is killed (-9), as a crash does, and
// started again, and rejoins. The application goes on through the other
// nodes: each answer is true (stored; nothing saved; not known, with
// every file kept), no record loses a file, and the rows agree on every
// node once the node is back.
test('a node killed under load and started again', async (t) => {
  reset(PHOTOS_SEED, PHOTOS_FILES);
  const servers = process.env.E2E_SERVERS;
  const nodeCommand = (what) => new Promise((resolve, reject) => execFile('bash', [servers, what, h.cfg.work, '2'], { encoding: 'utf8' },
    (e, out, err) => (e ? reject(new Error(`${what}: ${err}`)) : resolve())));
  let back = false;
  const answers = await underLoad({
    users: 8,
    seconds: 30,
    during: async () => {
      await pause(5000);
      await nodeCommand('node-kill');
      await pause(5000);
      await nodeCommand('node-start');
      back = true;
    },
    post: (u, i) => {
      const title = `U${u}-${i}`;
      if (i % 2) return ['update', photoUpdate(title, (i % 4) + 1)];
      return [`insert ${title}`, insert(title, '', { picture: { name: 'x.png', bytes: `picture of ${title}` }, scan: { name: `i${u}-${i}.png`, bytes: `scan of ${title}` } })];
    },
  });
  assert.ok(back, 'the rig: the node is back');
  const unknown = answers.some((x) => x.answer === refusal('outcome unknown'));
  const truthful = [null, refusal('connection lost'), refusal('outcome unknown'), refusal('server busy')];
  const said = JSON.stringify(tally(answers));
  t.diagnostic(said);
  const rows = everyNode(PHOTO_ROWS);
  const { state } = judgeFiles(rows, `answers ${said}`, { leftovers: unknown });
  const byTitle = Object.fromEntries(rows.map((r) => [r[1], r]));
  const wrong = [];
  for (const x of answers) {
    if (!truthful.includes(x.answer)) wrong.push(`${x.what}: ${x.answer}`);
    if (!x.what.startsWith('insert ')) continue;
    const title = x.what.slice('insert '.length);
    if (x.answer === null && !(byTitle[title] && byTitle[title][0] === x.key)) wrong.push(`${title} answered stored, and the rows have no record ${x.key} of it`);
    if ([refusal('connection lost'), refusal('server busy')].includes(x.answer) && byTitle[title]) wrong.push(`${title} answered "${x.answer}", and its record is stored`);
  }
  assert.deepEqual(wrong.slice(0, 8), [], `${state}: ${wrong.length} answers untrue`);
});
