'use strict';
// The application of concurrency.tzx when a request's connection to the
// database server is lost midway: killed by another client, its answer
// lost, cut on the application's side only while the server keeps its
// side, the server stopped and started again or away for a while; and when
// the server refuses its commit. The application reaches the
// server through a go-between (lib/dbproxy.js) that holds a request's
// statement, or the server's answer to it, until the test has killed the
// connection and let another request run. Judged each time: the rows, the
// upload folder (hidden files too) and each request's answer. A request
// touches no file whose lock it lost: it learns what the server stored,
// keeps its files when its record was stored and puts them back when
// not, and says which; when the server does not answer, it removes nothing
// and says that the outcome is not known. A record is stored by the commit
// that follows its statement: a statement answered, its connection lost
// before that commit, stored nothing.
const fs = require('node:fs');
const path = require('node:path');
const net = require('node:net');
const { spawn, execFileSync } = require('node:child_process');
const { test, describe, before, after, beforeEach, afterEach } = require('node:test');
const h = require('../lib/harness');
const { DbProxy } = require('../lib/dbproxy');
const { appThroughProxy, onOneNode } = require('../lib/appproxy');
const { posting, answer, folderState, rounds, answeredKey, refusal, holder } = require('../lib/races');
const { assert } = h;

const b = h.useBrowser({ seed: false });
const { send, sendTimed } = posting(b);

const folder = () => path.join(h.cfg.app, h.tr('ImageFolder'));

// The database server the application uses in a test: the suite's, or
// the one this file stops and starts again. Through a balancer over a
// cluster (run.sh --cluster) each node has connections, ids, locks and
// transactions of its own: shown() gives the rows of a query on every node
// (on one server, its own), and a connection is ended on the node that its
// Held reached.
const shownOnNodes = (sql) => h.cfg.db.nodes.flatMap((port) => h.query(sql, { port, sync: false }));
const suiteDb = { query: h.query, scalar: h.scalar, exec: h.exec, port: h.cfg.db.port, shown: h.cfg.db.nodes.length ? shownOnNodes : h.query };
let db = suiteDb;

function reset(sql = '', files = {}) {
  db.exec(`DELETE FROM photos; ALTER TABLE photos AUTO_INCREMENT=1; DELETE FROM albums; DELETE FROM products; ${sql}`);
  fs.mkdirSync(folder(), { recursive: true });
  for (const f of fs.readdirSync(folder())) if (f !== 'blank.gif') fs.unlinkSync(path.join(folder(), f));
  for (const [f, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder(), f), bytes);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Waits until ready() holds, asking every step milliseconds; fails with
// what the server's threads were doing otherwise. The server renews what it
// shows of its transactions only when nobody asked for 0.1 s: those are
// asked less often.
async function until(what, ready, { ms = 10000, step = 25 } = {}) {
  for (const end = Date.now() + ms; Date.now() < end; await pause(step)) if (await ready()) return;
  let seen;
  try {
    seen = JSON.stringify({
      threads: db.shown('select id, command, state, info, @@port from information_schema.processlist where info is null or info not like \'%processlist%\''),
      transactions: db.shown('select trx_mysql_thread_id, trx_state, @@port from information_schema.innodb_trx'),
    });
  } catch (e) {
    seen = `nothing: ${e.message.split('\n')[0]}`;
  }
  assert.fail(`${what}: not within ${ms} ms; the server shows ${seen}`);
}

// ---------------------------------------------------------------- the go-between

// The application reaches the server through the go-between for the whole
// file.
const { proxy, connectThrough } = appThroughProxy();
beforeEach(() => reset());

// ---------------------------------------------------------------- requests

// Ends the connection of a Held, or { threadId, port }, on its server.
const kill = ({ threadId, port }) => db.exec(`KILL CONNECTION ${threadId}`, { port, sync: false });
const count = (sql) => db.shown(sql).reduce((sum, [n]) => sum + Number(n), 0);

// Threads of the application that wait: for a row another session holds,
// for a named lock another request holds.
const rowWaits = (pattern) => count(`select count(*) from information_schema.processlist p join information_schema.innodb_trx t on t.trx_mysql_thread_id = p.id where t.trx_state = 'LOCK WAIT' and p.info like ${h.q(pattern)}`);
const lockWaits = () => count("select count(*) from information_schema.processlist where state = 'User lock'");
const transactions = () => count('select count(*) from information_schema.innodb_trx');

// ---------------------------------------------------------------- the tables

// Each table has a record with a file of each kind: one that keeps its
// file's name (replaced by a file of the same name) and one that gets a new
// name. Every request writes "FIELD of NAME" into the files it brings, NAME
// being its own name value; the record's files start as those of 'old'.
// Rows are read as [key, name, renamed file, kept file].
const TABLES = {
  photos: {
    table: 'photos',
    record: '1',
    nameColumn: 'title',
    script: 'photos_view.php',
    rows: 'select id, title, picture, scan from photos order by id',
    seed: "INSERT INTO photos (id, title, code, picture, scan) VALUES (1, 'old', 'C1', 'p.png', 's.png');",
    renamed: 'picture',
    kept: 'scan',
    update: (name, files = {}) => [{ update_x: '1', SelectedID: '1', title: name, code: 'C1' }, files, 'photos_view.php'],
    insert: (name, code, files = {}) => [{ insert_x: '1', title: name, code }, files, 'photos_view.php'],
    delete: () => [{ delete_x: '1', SelectedID: '1' }, {}, 'photos_view.php'],
    statement: (verb) => new RegExp(`^\\s*${verb}\\s+(?:into\\s+|from\\s+)?photos\\b`, 'i'),
    held: "UPDATE photos SET title='held' WHERE id=1;",
  },
  products: {
    table: 'products',
    record: 'P1',
    nameColumn: 'name',
    script: 'products_view.php',
    rows: 'select code, name, photo, sheet from products order by code',
    seed: "INSERT INTO products (code, name, photo, sheet) VALUES ('P1', 'old', 'p.png', 's.png');",
    renamed: 'photo',
    kept: 'sheet',
    update: (name, files = {}) => [{ update_x: '1', SelectedID: 'P1', code: 'P1', name }, files, 'products_view.php'],
    insert: (name, code, files = {}) => [{ insert_x: '1', code, name }, files, 'products_view.php'],
    delete: () => [{ delete_x: '1', SelectedID: 'P1' }, {}, 'products_view.php'],
    statement: (verb) => new RegExp(`^\\s*${verb}\\s+(?:into\\s+|from\\s+)?products\\b`, 'i'),
    held: "UPDATE products SET name='held' WHERE code='P1';",
  },
};
// The names of the table's records, as another client reads them while the
// go-between holds an answer: the commit answered is the one that stored
// the change.
function storedAlready(t, names) {
  const now = db.query(`select ${t.nameColumn} from ${t.table} order by 1`).map((r) => r[0]);
  assert.deepEqual(now, names, 'the change is stored once its commit is answered');
}

// B runs whole while A's Held waits, then A goes on. On a cluster a
// request's names are also rows of its own, which stay taken until it
// goes on and gives them back: there B is sent while A waits, and A goes
// on a moment later, B then running once A is done.
async function whileHeld(held, B) {
  if (!h.cfg.db.nodes.length) {
    const page = await send(B);
    held.release();
    return page;
  }
  const page = send(B);
  await pause(1000);
  held.release();
  return page;
}

// The statement that stores a request's record: the commit after it.
const COMMIT = /^\s*commit\b/i;
// The statement of a request's locks of names (the lock that a connection's
// session takes as it opens is the request's own, of no name)
const LOCKS = /^\s*select get_lock\(/i;
// The statement whose answer tells a request that it holds its names: on
// a cluster, that of the rows it takes after its node's locks
const NAMES_HELD = h.cfg.db.nodes.length ? /^\s*insert into `upload-names`/i : LOCKS;

const SEED_FILES = (t) => ({ 'p.png': `${t.renamed} of old`, 's.png': `${t.kept} of old` });

// The file a request brings in a field: the record's own kept name, or any
// name for the field that renames it.
const fileFor = (t, field, name) => ({ [field]: { name: field === t.kept ? 's.png' : 'x.png', bytes: `${field} of ${name}` } });
const bothFiles = (t, name) => ({ ...fileFor(t, t.renamed, name), ...fileFor(t, t.kept, name) });

// The rows and the folder of a table, judged: the rows as expected; each
// file a record names is there, with the bytes of the request that the
// record's field names in bytes (name -> {field: writer, or the writers
// that may have written it}); no other file,
// unless leftovers are allowed (the outcome is not known: a record's file
// may then hold its bytes from before, and the bytes in still are on disk,
// under whatever name).
function judge(t, what, { rows: expected, writers, leftovers = false, still = [] }) {
  const rows = db.query(t.rows);
  const files = folderState();
  const state = `${what}: ${JSON.stringify({ rows, files })}`;
  assert.deepEqual(rows.map((r) => [r[0], r[1]]), expected, `${state}: the rows`);
  const named = [];
  for (const [key, name, renamedFile, keptFile] of rows) {
    for (const [field, file] of [[t.renamed, renamedFile], [t.kept, keptFile]]) {
      if (file === null) continue;
      named.push(file);
      const by = [writers[name]?.[field]].flat();
      const allowed = [...by, ...(leftovers ? ['old'] : [])].filter(Boolean).map((n) => `${field} of ${n}`);
      assert.ok(allowed.includes(files[file]), `${state}: the ${field} ${file} of record ${key} holds ${allowed.join(' or ')}`);
    }
  }
  if (!leftovers) assert.deepEqual(Object.keys(files).sort(), named.sort(), `${state}: no file that no record names`);
  for (const bytes of still) assert.ok(Object.values(files).includes(bytes), `${state}: ${bytes} is still on disk`);
  return { rows, files, state };
}

// ---------------------------------------------------------------- a connection lost midway

// A request A updates the record, bringing a file in one field; its
// connection is lost at a moment of its work. At the moments before its
// statement reaches the server, and after its commit with the answer held
// back, another request B updates the same record with a file in that field
// and runs to its end before A goes on. Each moment gives the answers and
// the writers of the files as they must be.
const moments = [
  {
    name: 'killed after its locks were granted',
    async run(t, A, B) {
      const held = proxy.holdAnswer(LOCKS);
      const a = send(A);
      const lock = await held;
      await lock.answered;
      kill(lock);
      await lock.serverGone;
      const pageB = await whileHeld(lock, B);
      return { A: await a, B: pageB };
    },
    expect: { A: 'connection lost', B: null, last: 'B' },
  },
  {
    name: 'killed after its files were put in place, before its statement reached the server',
    async run(t, A, B) {
      const held = proxy.holdStatement(t.statement('update'));
      const a = send(A);
      const statement = await held;
      kill(statement);
      await statement.serverGone;
      const pageB = await whileHeld(statement, B);
      return { A: await a, B: pageB };
    },
    expect: { A: 'connection lost', B: null, last: 'B' },
  },
  {
    name: 'killed after its commit was stored, the answer held back until another request has run',
    async run(t, A, B) {
      const held = proxy.holdAnswer(COMMIT);
      const a = send(A);
      const statement = await held;
      await statement.answered;
      storedAlready(t, ['A']);
      kill(statement);
      await statement.serverGone;
      const pageB = await whileHeld(statement, B);
      return { A: await a, B: pageB };
    },
    expect: { A: null, B: null, last: 'B' },
  },
  {
    name: 'its commit stored and the answer lost',
    async run(t, A) {
      const held = proxy.holdAnswer(COMMIT);
      const a = send(A);
      const commit = await held;
      await commit.answered;
      storedAlready(t, ['A']);
      commit.lose();
      return { A: await a };
    },
    expect: { A: null, last: 'A' },
  },
  {
    name: 'its statement answered and the connection lost before its commit',
    async run(t, A) {
      const held = proxy.holdAnswer(t.statement('update'));
      const a = send(A);
      const statement = await held;
      await statement.answered;
      const meanwhile = db.query(`select ${t.nameColumn} from ${t.table} order by 1`).map((r) => r[0]);
      statement.lose();
      const page = await a;
      assert.deepEqual(meanwhile, ['old'], `answer ${JSON.stringify(answer(page))}: the change is not stored before its commit`);
      return { A: page };
    },
    expect: { A: 'connection lost', last: 'old' },
  },
  {
    name: 'its commit lost on its way to the server',
    async run(t, A) {
      const held = proxy.holdStatement(COMMIT);
      const a = send(A);
      (await held).lose();
      return { A: await a };
    },
    expect: { A: 'connection lost', last: 'old' },
  },
];

for (const [tableName, t] of Object.entries(TABLES)) {
  for (const kind of ['kept', 'renamed']) {
    for (const m of moments) {
      const field = t[kind];
      test(`${tableName}, an update bringing a file that ${kind === 'kept' ? 'keeps its name' : 'gets a new name'}, ${m.name}`, async () => {
        reset(t.seed, SEED_FILES(t));
        const pages = await m.run(t, t.update('A', fileFor(t, field, 'A')), t.update('B', fileFor(t, field, 'B')));
        const answers = Object.fromEntries(Object.entries(pages).map(([k, p]) => [k, answer(p)]));
        const expected = Object.fromEntries(Object.keys(pages).map((k) => [k, m.expect[k] === null ? null : refusal(m.expect[k])]));
        const other = kind === 'kept' ? t.renamed : t.kept;
        const { state } = judge(t, `${m.name}, answers ${JSON.stringify(answers)}`, {
          rows: [[t.record, m.expect.last]],
          writers: { [m.expect.last]: { [field]: m.expect.last, [other]: 'old' } },
        });
        assert.deepEqual(answers, expected, `${state}: the answers`);
      });
    }
  }
}

// A request whose statement waits for a row that another client holds in
// an open transaction is killed there; the other client then commits or
// undoes its change. The statement was never stored: A's files are put
// back, and it says so.
for (const [tableName, t] of Object.entries(TABLES)) {
  for (const ending of ['ROLLBACK', 'COMMIT']) {
    test(`${tableName}, an update bringing both kinds of file killed while its statement waits for a row held open, which is then ${ending === 'COMMIT' ? 'committed' : 'undone'}`, () => onOneNode(proxy, async (node) => {
      reset(t.seed, SEED_FILES(t));
      const session = holder(node.port);
      let ended = false;
      try {
        session.run(`BEGIN; ${t.held}`);
        await until('the other client holds the row', () => transactions() > 0, { step: 150 });
        const a = send(t.update('A', bothFiles(t, 'A')));
        const pattern = `update ${tableName} set %`;
        await until('the update waits for the row', () => rowWaits(pattern) > 0, { step: 150 });
        const [[threadId, port]] = db.shown(`select id, @@port from information_schema.processlist where info like ${h.q(pattern)}`);
        kill({ threadId, port });
        ended = true;
        await session.end(`${ending};`);
        const got = answer(await a);
        const last = ending === 'COMMIT' ? 'held' : 'old';
        const { state } = judge(t, `ended by ${ending}, answer ${JSON.stringify(got)}`, {
          rows: [[t.record, last]],
          writers: { [last]: { [t.renamed]: 'old', [t.kept]: 'old' } },
        });
        assert.equal(got, refusal('connection lost'), `${state}: the answer`);
      } finally {
        if (!ended) await session.end('ROLLBACK;');
      }
    }));
  }
}

// Inserts and deletes whose commit the server stored and whose answer was
// lost: the insert keeps its files and sends the browser on to the record
// it stored, the delete removes the record's files; neither shows a
// message.
for (const [tableName, t] of Object.entries(TABLES)) {
  test(`${tableName}, an insert with both kinds of file whose stored commit's answer is lost`, async () => {
    reset();
    const held = proxy.holdAnswer(COMMIT);
    const a = send(t.insert('A', 'K9', { ...fileFor(t, t.renamed, 'A'), [t.kept]: { name: 'n.png', bytes: `${t.kept} of A` } }));
    const statement = await held;
    await statement.answered;
    storedAlready(t, ['A']);
    statement.lose();
    const page = await a;
    // the key the server gave (on a cluster, counted in steps of its nodes)
    const key = tableName === 'photos' ? db.scalar("select id from photos where title='A'") : 'K9';
    const { state } = judge(t, `the lost answer of an insert, answer ${JSON.stringify(answer(page))}`, { rows: [[key, 'A']], writers: { A: { [t.renamed]: 'A', [t.kept]: 'A' } } });
    assert.deepEqual({ answer: answer(page), key: answeredKey(page) }, { answer: null, key }, `${state}: the answer`);
  });

  test(`${tableName}, a delete of a record with both kinds of file whose stored commit's answer is lost`, async () => {
    reset(t.seed, SEED_FILES(t));
    const held = proxy.holdAnswer(COMMIT);
    const a = send(t.delete());
    const statement = await held;
    await statement.answered;
    storedAlready(t, []);
    statement.lose();
    const got = answer(await a);
    const { state } = judge(t, `the lost answer of a delete, answer ${JSON.stringify(got)}`, { rows: [], writers: {} });
    assert.equal(got, null, `${state}: the answer`);
  });

  // The server refuses the insert (its key or unique code is another
  // record's) and the connection is lost right after that answer: the
  // refusal stands, with the field's message.
  test(`${tableName}, an insert of a taken code refused, its connection lost right after the refusal`, async () => {
    reset(t.seed, SEED_FILES(t));
    const held = proxy.holdAnswer(t.statement('insert'));
    const a = send(t.insert('A', tableName === 'photos' ? 'C1' : 'P1', { ...fileFor(t, t.renamed, 'A'), [t.kept]: { name: 'n.png', bytes: `${t.kept} of A` } }));
    const statement = await held;
    await statement.answered;
    statement.release({ close: true });
    const got = answer(await a);
    const { state } = judge(t, `a refused insert, answer ${JSON.stringify(got)}`, { rows: [[t.record, 'old']], writers: { old: { [t.renamed]: 'old', [t.kept]: 'old' } } });
    assert.equal(got, refusal('value taken', 'Code'), `${state}: the answer`);
  });
}

// ---------------------------------------------------------------- what the request alone left

// Each table's rows with their files, and the upload folder: what a request
// that stored nothing leaves as it found.
const everything = () => ({ photos: db.query(TABLES.photos.rows), products: db.query(TABLES.products.rows), files: folderState() });
// A request that stored nothing: every table and the folder as they were
// before it, its answer the one expected and no record to go on to.
function nothingStored(page, before, expected) {
  const got = { answer: answer(page), key: answeredKey(page) };
  const after = everything();
  const state = JSON.stringify({ got, after });
  assert.deepEqual(after, before, `${state}: nothing stored, no file made or removed`);
  assert.deepEqual(got, { answer: expected, key: null }, `${state}: the answer`);
}

// A record statement that never reached the server: the go-between holds it
// and then loses the connection. Nothing was stored, whatever the rows hold
// by then: another record may hold the very values the statement writes
// (the title of record 3, the code of another record), and the update of
// P1 to P2, refused as P2 is taken, would have removed P1's file.
const NEVER_SENT = [
  {
    name: 'photos, an insert of the title that record 3 holds',
    seed: "INSERT INTO photos (id, title) VALUES (3, 'same');",
    verb: 'insert', post: () => TABLES.photos.insert('same', ''),
  },
  {
    name: 'photos, an insert of the code and title that record 1 holds',
    seed: "INSERT INTO photos (id, title, code) VALUES (1, 'old', 'C1');",
    verb: 'insert', post: () => TABLES.photos.insert('old', 'C1'),
  },
  {
    name: 'photos, an insert with both kinds of file of the title that record 3 holds',
    seed: "INSERT INTO photos (id, title) VALUES (3, 'same');",
    verb: 'insert', post: () => TABLES.photos.insert('same', '', { picture: { name: 'x.png', bytes: 'picture of same' }, scan: { name: 'n.png', bytes: 'scan of same' } }),
  },
  {
    name: 'products, an insert of the code that P1 holds',
    seed: "INSERT INTO products (code, name) VALUES ('P1', 'old');",
    verb: 'insert', post: () => TABLES.products.insert('old', 'P1'),
  },
  {
    name: 'products, an update of P1 to the code of P2 ticking the remove box of its photo, a file that gets a new name',
    seed: "INSERT INTO products (code, name, photo) VALUES ('P1', 'old', 'p1.gif'), ('P2', 'old', NULL);",
    files: { 'p1.gif': 'photo of old' },
    verb: 'update', post: () => [{ update_x: '1', SelectedID: 'P1', code: 'P2', name: 'old', photo_remove: '1' }, {}, 'products_view.php'],
  },
  {
    name: 'products, an update of P1 to the code of P2 ticking the remove box of its sheet, a file that keeps its name',
    seed: "INSERT INTO products (code, name, sheet) VALUES ('P1', 'old', 'k1.gif'), ('P2', 'old', NULL);",
    files: { 'k1.gif': 'sheet of old' },
    verb: 'update', post: () => [{ update_x: '1', SelectedID: 'P1', code: 'P2', name: 'old', sheet_remove: '1' }, {}, 'products_view.php'],
  },
];
for (const c of NEVER_SENT) {
  test(`${c.name}, its statement lost before it reached the server`, async () => {
    reset(c.seed, c.files);
    const before = everything();
    const t = TABLES[c.post()[2].replace(/_view\.php$/, '')];
    const held = proxy.holdStatement(t.statement(c.verb));
    const a = send(c.post());
    (await held).lose();
    nothingStored(await a, before, refusal('connection lost'));
  });
}

// A's commit is stored and its answer lost. A connects again, and its first
// statement there is held while B runs whole on the record: B inserts a
// new record under the key that A deleted, or changes the record whose
// file A removed. The serial order is A, then B: both answer that they
// stored, and A's files go as its record says.
async function commitLostWhileAnotherRuns(A, B) {
  const commitHeld = proxy.holdAnswer(COMMIT);
  const a = send(A);
  const commit = await commitHeld;
  await commit.answered;
  // set up now, so that it meets A's new connection and not B's
  const againHeld = proxy.holdStatement(/^\s*set session sql_mode/i);
  commit.lose();
  const again = await againHeld;
  const pageB = await whileHeld(again, B);
  return { A: await a, B: pageB };
}

test('products, a delete of P1 whose commit is stored and lost while another request inserts a new P1 with both kinds of file', async () => {
  const t = TABLES.products;
  reset(t.seed, SEED_FILES(t));
  const pages = await commitLostWhileAnotherRuns(t.delete(),
    t.insert('B', 'P1', { photo: { name: 'x.png', bytes: 'photo of B' }, sheet: { name: 'n.png', bytes: 'sheet of B' } }));
  const got = { A: answer(pages.A), B: answer(pages.B), keyB: answeredKey(pages.B) };
  const { state } = judge(t, `answers ${JSON.stringify(got)}`, { rows: [['P1', 'B']], writers: { B: { photo: 'B', sheet: 'B' } } });
  assert.deepEqual(got, { A: null, B: null, keyB: 'P1' }, `${state}: the answers`);
});

// The file fields of a table: the one that gets a new name and the one that
// keeps its name.
const REMOVED = (t) => [[t.renamed, 'a file that gets a new name'], [t.kept, 'a file that keeps its name']];
for (const [tableName, t] of Object.entries(TABLES)) {
  for (const [field, kind] of REMOVED(t)) {
    test(`${tableName}, an update ticking the remove box of ${kind}, its commit stored and lost while another request changes the record`, async () => {
      reset(t.seed, SEED_FILES(t));
      const [fields, , script] = t.update('A');
      const pages = await commitLostWhileAnotherRuns([{ ...fields, [`${field}_remove`]: '1' }, {}, script], t.update('B'));
      const got = { A: answer(pages.A), B: answer(pages.B) };
      const other = field === t.renamed ? t.kept : t.renamed;
      const { rows, state } = judge(t, `answers ${JSON.stringify(got)}`, { rows: [[t.record, 'B']], writers: { B: { [other]: 'old' } } });
      assert.equal(rows[0][field === t.renamed ? 2 : 3], null, `${state}: the ${field} is removed`);
      assert.deepEqual(got, { A: null, B: null }, `${state}: the answers`);
    });
  }
}

// A kept name is taken while a record names it, also when its file is not
// in the folder: a file brought under that name would become that record's.
const NAMED_MISSING = [
  { name: 'products, an insert bringing the sheet that P3 names', seed: "INSERT INTO products (code, name, sheet) VALUES ('P3', 'old', 'gone.gif');",
    post: () => TABLES.products.insert('A', 'Q9', { sheet: { name: 'gone.gif', bytes: 'sheet of A' } }) },
  { name: 'photos, an insert bringing the scan that record 1 names', seed: "INSERT INTO photos (id, title, code, scan) VALUES (1, 'old', 'C1', 'gone.gif');",
    post: () => TABLES.photos.insert('A', 'Q9', { scan: { name: 'gone.gif', bytes: 'scan of A' } }) },
  { name: 'photos, an insert bringing as its scan the photo that P3 names', seed: "INSERT INTO products (code, name, photo) VALUES ('P3', 'old', 'gone.gif');",
    post: () => TABLES.photos.insert('A', 'Q9', { scan: { name: 'gone.gif', bytes: 'scan of A' } }) },
];
for (const c of NAMED_MISSING) {
  test(`${c.name}, whose file is missing`, async () => {
    reset(c.seed);
    const before = everything();
    const page = await send(c.post());
    const got = { answer: answer(page), key: answeredKey(page) };
    const after = everything();
    const state = JSON.stringify({ got, after });
    assert.deepEqual(after, before, `${state}: nothing stored, no file made`);
    assert.match(String(got.answer), /^Error: A file named 'gone\.gif' exists already in the upload folder\./, `${state}: the answer`);
    assert.equal(got.key, null, `${state}: no record to go on to`);
  });
}

// A name that differs from the one a record names only in case is another
// file in the folder: it is not taken, whether or not the record's file is
// there.
for (const present of [true, false]) {
  test(`products, an insert bringing a sheet named as the one P3 names but for case, whose file is ${present ? 'there' : 'missing'}`, async () => {
    const t = TABLES.products;
    reset("INSERT INTO products (code, name, sheet) VALUES ('P3', 'old', 'gone.gif');", present ? { 'gone.gif': 'sheet of old' } : {});
    const page = await send(t.insert('A', 'Q9', { sheet: { name: 'GONE.gif', bytes: 'sheet of A' } }));
    const got = { answer: answer(page), key: answeredKey(page) };
    const rows = db.query(t.rows);
    const files = folderState();
    const state = JSON.stringify({ got, rows, files });
    assert.deepEqual(rows, [['P3', 'old', null, 'gone.gif'], ['Q9', 'A', null, 'GONE.gif']], `${state}: Q9 stored with its own sheet`);
    assert.deepEqual(files, { 'GONE.gif': 'sheet of A', ...(present ? { 'gone.gif': 'sheet of old' } : {}) }, `${state}: the folder`);
    assert.deepEqual(got, { answer: null, key: 'Q9' }, `${state}: stored, and on to Q9`);
  });
}

// ---------------------------------------------------------------- keys the server counts as one

// The record P1 has no file. A request A (an update bringing a photo or a
// sheet, or a delete) holds its locks while its statement is held back;
// meanwhile B changes the code only in case or by a trailing blank, which
// the server counts as the same key, and C, on the record under that code,
// brings a file in the same field. C waits for A or is refused as the
// record is gone; A's statement is stored: an update changes the record,
// a delete deletes it.
const SAME_KEY = [
  { code: 'p1', how: 'only in case' },
  { code: 'P1 ', how: 'by a trailing blank' },
];
const A_KINDS = [
  { name: 'an update bringing a photo', field: 'photo', request: () => TABLES.products.update('A', { photo: { name: 'x.png', bytes: 'photo of A' } }) },
  { name: 'an update bringing a sheet', field: 'sheet', request: () => TABLES.products.update('A', { sheet: { name: 'a.png', bytes: 'sheet of A' } }) },
  { name: 'a delete', field: 'photo', request: () => TABLES.products.delete() },
];
for (const key of SAME_KEY) {
  for (const kind of A_KINDS) {
    test(`${kind.name} of P1 holding its locks while its code is changed ${key.how} and another request brings a file under the new code`, () => onOneNode(proxy, async () => {
      const t = TABLES.products;
      reset("INSERT INTO products (code, name) VALUES ('P1', 'old');");
      const deleting = kind.name === 'a delete';
      const held = proxy.holdStatement(t.statement(deleting ? 'delete' : 'update'));
      const a = send(kind.request());
      const statement = await held;
      // B, then C, goes on until it answers or waits for a lock
      const c = key.code;
      const posts = {
        B: [{ update_x: '1', SelectedID: 'P1', code: c, name: 'B' }, {}, t.script],
        C: [{ update_x: '1', SelectedID: c, code: c, name: 'C' },
          kind.field === 'sheet' ? { sheet: { name: 'c.png', bytes: 'sheet of C' } } : { photo: { name: 'y.png', bytes: 'photo of C' } }, t.script],
      };
      const pages = {};
      const answered = {};
      for (const [name, post] of Object.entries(posts)) {
        const waiting = lockWaits();
        pages[name] = send(post).then((p) => { answered[name] = true; return p; });
        await until(`${name} answers or waits for a lock`, () => answered[name] || lockWaits() > waiting);
      }
      statement.release();
      const [A, B, C] = (await Promise.all([a, pages.B, pages.C])).map(answer);
      const rows = db.query(t.rows);
      const files = folderState();
      const state = `${JSON.stringify({ rows, files, answers: { A, B, C } })}`;
      assert.equal(A, null, `${state}: A is stored`);
      assert.ok(B === null || B === refusal('record gone'), `${state}: B stored or refused as gone`);
      assert.ok(C === null || C === refusal('record gone'), `${state}: C stored or refused as gone`);
      if (deleting) {
        assert.deepEqual({ rows, files }, { rows: [], files: {} }, `${state}: A deleted the record and its files`);
        return;
      }
      assert.equal(rows.length, 1, state);
      const [code, , photo, sheet] = rows[0];
      assert.equal(code.trimEnd().toUpperCase(), 'P1', state);
      const file = kind.field === 'photo' ? photo : sheet;
      assert.deepEqual(files, { [file]: `${kind.field} of ${C === null ? 'C' : 'A'}` }, `${state}: the ${kind.field} of the request that stored it last, ${C === null ? 'C after A' : 'A'}`);
    }));
  }
}

// ---------------------------------------------------------------- a connection the server keeps

// A network cut, or a go-between that drops a connection, closes only the
// application's side of it: the server keeps its side, with A's open
// transaction, its mark and its locks, and hears of nothing. A connects
// again and ends that work on the server itself, so that neither A nor B,
// a request on the same record (with the same files where A brought any)
// sent a second after the cut, waits for what the old connection holds:
// each answers within seconds, and exactly: stored, or nothing saved. B
// comes after A: where A's commit was stored, it was before B was sent.
// Each moment of the cut says whether A's record was stored by then.
const KEPT = [
  { name: 'its commit cut off on its way to the server', stored: false, hold: () => proxy.holdStatement(COMMIT) },
  { name: 'its commit stored and its answer cut off', stored: true, hold: () => proxy.holdAnswer(COMMIT) },
  { name: 'its statement cut off on its way to the server', stored: false, hold: (t) => proxy.holdStatement(t.statement('update')) },
  { name: 'its statement answered and cut off before its commit', stored: false, hold: (t) => proxy.holdAnswer(t.statement('update')) },
];
// A request answers within this many milliseconds of its post: the server
// answers at once, and nothing waits for a lock's or a row's time-out.
const PROMPT = 15000;

for (const [tableName, t] of Object.entries(TABLES)) {
  for (const withFiles of [true, false]) {
    for (const m of KEPT) {
      const what = withFiles ? 'bringing both kinds of file' : 'of its name only';
      test(`${tableName}, an update ${what}, ${m.name}, the server keeping the connection, while another request changes the record`, async () => {
        reset(t.seed, SEED_FILES(t));
        const rule = m.hold(t);
        const a = sendTimed(t.update('A', withFiles ? bothFiles(t, 'A') : {}));
        const held = await rule;
        let b;
        let waiting;
        try {
          if (held.kind === 'answer') await held.answered;
          if (m.stored) storedAlready(t, ['A']);
          held.cut();
          await pause(1000);
          b = sendTimed(t.update('B', withFiles ? bothFiles(t, 'B') : {}));
          await Promise.race([Promise.all([a.done, b.done]), pause(PROMPT)]);
          waiting = Object.entries({ A: a, B: b }).filter(([, r]) => r.page === undefined).map(([k]) => k);
        } finally {
          // what the server still keeps of A's old connection ends here,
          // whatever A did, so that the requests end and no later test
          // meets its locks
          try { kill(held); } catch { /* ended already */ }
          held.lose();
          await Promise.race([Promise.all([a.done, b?.done]), pause(70000)]);
        }
        const answers = { A: answer(a.page), B: answer(b.page) };
        const ms = { A: a.ms, B: b.ms };
        const late = waiting.length ? `, ${waiting.join(' and ')} answering only once the old connection was ended` : '';
        const { state } = judge(t, `${m.name}, answers ${JSON.stringify(answers)} after ${JSON.stringify(ms)} ms${late}`, {
          rows: [[t.record, 'B']],
          writers: { B: withFiles ? { [t.renamed]: 'B', [t.kept]: 'B' } : { [t.renamed]: 'old', [t.kept]: 'old' } },
        });
        assert.deepEqual(answers, { A: m.stored ? null : refusal('connection lost'), B: null }, `${state}: the answers`);
        assert.ok(!waiting.length && ms.A <= PROMPT && ms.B <= PROMPT, `${state}: each answers within ${PROMPT} ms`);
      });
    }
  }
}

// ---------------------------------------------------------------- nothing a lost connection held stays

// A's connection is cut, the server keeping its side, at a step where the
// request has no more statements to send on it but those that give back
// what it took: as it releases its locks after its commit was answered; as
// it refuses (a kept name whose file exists, a taken key, a record gone),
// its transaction open and its locks taken. Or while its statement of
// locks runs, or while it takes its locks again on a new connection after
// its commit's answer was lost. Whatever it held there goes: A ends the
// cut connection from a new one, so that the server shows none of A's cut
// connections, and B, a request on the same record or the same file name
// sent once A answered, is stored within seconds. A's answer is the exact
// one, its files follow its rows. Each case gives the Helds whose side the
// server keeps; A and B update the table's record with both kinds of file
// unless it says otherwise.

// The server's lock of a file name of the upload folder, as lib.php names it.
const uploadLock = (file) => `concat('upload ', md5(concat(database(), ' ', 'file ${h.tr('ImageFolder')}${file}')))`;
const HOLDING = [
  {
    name: 'photos, an update bringing both kinds of file, cut after its commit was answered, as it releases its locks',
    table: 'photos',
    cut: async () => { const release = await proxy.holdStatement(/^\s*do release_lock\(/i); release.cut(); return [release]; },
    answer: null,
  },
  {
    name: 'products, an insert bringing a sheet whose name the folder holds, refused, cut after its locks were granted',
    table: 'products',
    A: (t) => t.insert('A', 'Q1', bothFiles(t, 'A')),
    cut: async () => { const lock = await proxy.holdAnswer(NAMES_HELD); await lock.answered; lock.release({ cut: true }); return [lock]; },
    answer: /^Error: A file named 's\.png' exists already in the upload folder\./,
  },
  {
    name: 'products, an insert of a taken code bringing both kinds of file, refused, cut once the taken key was read',
    table: 'products',
    A: (t) => t.insert('A', 'P1', { ...fileFor(t, t.renamed, 'A'), [t.kept]: { name: 'n.png', bytes: `${t.kept} of A` } }),
    cut: async () => { const key = await proxy.holdAnswer(/information_schema\.statistics/i); await key.answered; key.release({ cut: true }); return [key]; },
    answer: refusal('value taken', 'Code'),
  },
  {
    name: 'photos, an update bringing both kinds of file of a record that is gone, refused, cut once its statement was answered',
    table: 'photos', seed: false,
    cut: async (t) => { const statement = await proxy.holdAnswer(t.statement('update')); await statement.answered; statement.release({ cut: true }); return [statement]; },
    answer: refusal('record gone'),
    B: (t) => t.insert('B', 'C2', bothFiles(t, 'B')),
    // the key the server gave B (on a cluster, counted in steps of its nodes)
    rows: () => [[db.scalar("select id from photos where title='B'"), 'B']],
  },
  {
    name: 'products, an update bringing both kinds of file, cut once its statement of locks was sent',
    table: 'products',
    cut: async () => { const lock = await proxy.holdStatement(LOCKS); lock.release({ cut: true }); return [lock]; },
    answer: refusal('connection lost'),
  },
  {
    name: 'products, an update bringing both kinds of file, killed before its statement reached the server, cut as its statement of locks taken again waits for a name another client holds',
    table: 'products',
    // the server's named lock is what the other client holds: on a cluster
    // a request takes its names again by rows alone, a statement that does
    // not wait (cluster.test.js)
    oneServer: true,
    cut: async (t) => {
      const statement = await proxy.holdStatement(t.statement('update'));
      kill(statement);
      await statement.serverGone;
      const session = holder();
      session.run(`DO GET_LOCK(${uploadLock('s.png')}, 0);`);
      await until('the other client holds the name', () => Number(db.scalar(`select is_used_lock(${uploadLock('s.png')})`)) > 0);
      const againHeld = proxy.holdAnswer(LOCKS);
      statement.release();
      const again = await againHeld;
      await until('the statement of locks waits', () => lockWaits() > 0);
      again.cut();
      await pause(500);
      await session.end('');
      return [again];
    },
    answer: refusal('connection lost'),
  },
  {
    name: 'photos, an update bringing both kinds of file, its commit stored and its answer lost, cut again as it takes its locks again',
    table: 'photos',
    cut: async () => {
      const commit = await proxy.holdAnswer(COMMIT);
      await commit.answered;
      const againHeld = proxy.holdAnswer(NAMES_HELD);
      commit.lose();
      const again = await againHeld;
      await again.answered;
      again.cut();
      return [again];
    },
    answer: null,
  },
];
for (const c of HOLDING) {
  const { seed = true, A = (t) => t.update('A', bothFiles(t, 'A')), B = (t) => t.update('B', bothFiles(t, 'B')), rows = (t) => [[t.record, 'B']] } = c;
  test(`${c.name}, the server keeping its side`, { skip: c.oneServer && h.cfg.db.nodes.length > 0 && 'one server\'s named lock' }, async () => {
    const t = TABLES[c.table];
    reset(seed ? t.seed : '', seed ? SEED_FILES(t) : {});
    // a server up for less than a request's age may have started since,
    // and A then rightly ends nothing (a test run on its own meets that)
    await until('the server has been up for seconds', () => Math.min(...db.shown("select variable_value from information_schema.global_status where variable_name = 'UPTIME'").map(([up]) => Number(up))) >= 3, { step: 250 });
    const cutting = c.cut(t);
    const a = sendTimed(A(t));
    let held = [];
    let b;
    let kept;
    try {
      held = await cutting;
      await Promise.race([a.done, pause(PROMPT)]);
      b = sendTimed(B(t));
      await Promise.race([b.done, pause(PROMPT)]);
      kept = held.flatMap((x) => db.query(`select id, command, state, @@port from information_schema.processlist where id = ${x.threadId}`, { port: x.port, sync: false }));
    } finally {
      // whatever A did, the cut connections end here, so that the requests
      // end and no later test meets what they hold
      for (const x of held) {
        try { kill(x); } catch { /* ended already */ }
        x.lose();
      }
      await Promise.race([Promise.all([a.done, b?.done]), pause(70000)]);
    }
    const answers = { A: answer(a.page), B: answer(b.page) };
    const ms = { A: a.ms, B: b.ms };
    const { state } = judge(t, `answers ${JSON.stringify(answers)} after ${JSON.stringify(ms)} ms, the server keeping ${JSON.stringify(kept)}`, {
      rows: rows(t),
      writers: { B: { [t.renamed]: 'B', [t.kept]: 'B' } },
    });
    if (c.answer instanceof RegExp) assert.match(String(answers.A), c.answer, `${state}: A's answer`);
    else assert.equal(answers.A, c.answer, `${state}: A's answer`);
    assert.equal(answers.B, null, `${state}: B is stored`);
    assert.ok(ms.A <= PROMPT && ms.B <= PROMPT, `${state}: each answers within ${PROMPT} ms`);
    assert.deepEqual(kept, [], `${state}: the server keeps none of A's cut connections`);
  });
}

// ---------------------------------------------------------------- a commit the server refuses

// The server answers the commit with an error, not a lost connection, and
// undoes the transaction, as a commit that fails does. A table that keeps
// no transactions stored the record statement as it answered it: the
// request answers as stored (an insert goes on to its record), its files
// are kept and those the record no longer names go. On a table that keeps
// transactions, nothing was stored: the request is refused as the server
// is busy, and the rows and the folder are as they were.
const REFUSED_COMMIT = [
  {
    name: 'an insert bringing a file that keeps its name and one that gets a new name',
    post: () => TABLES.products.insert('A', 'Q6', { photo: { name: 'x.png', bytes: 'photo of A' }, sheet: { name: 'q6.gif', bytes: 'sheet of A' } }),
    stored: { rows: [['P1', 'old'], ['Q6', 'A']], writers: { old: { photo: 'old', sheet: 'old' }, A: { photo: 'A', sheet: 'A' } }, key: 'Q6' },
  },
  {
    name: 'an update of P1 bringing both kinds of file',
    post: () => TABLES.products.update('A', bothFiles(TABLES.products, 'A')),
    stored: { rows: [['P1', 'A']], writers: { A: { photo: 'A', sheet: 'A' } }, key: null },
  },
  {
    name: 'a delete of P1 with both kinds of file',
    post: () => TABLES.products.delete(),
    stored: { rows: [], writers: {}, key: null },
  },
];
for (const engine of ['MyISAM', 'InnoDB']) {
  for (const c of REFUSED_COMMIT) {
    // a cluster keeps InnoDB tables alone
    test(`products kept in ${engine}, ${c.name}, its commit refused by the server`, { skip: engine !== 'InnoDB' && h.cfg.db.nodes.length > 0 && 'a cluster' }, async () => {
      const t = TABLES.products;
      reset(t.seed, SEED_FILES(t));
      db.exec(`ALTER TABLE products ENGINE=${engine}`);
      try {
        const before = everything();
        proxy.refuseStatement(COMMIT, { errno: 1180, message: 'Got error 1 "Operation not permitted" during COMMIT', instead: 'rollback' });
        const page = await send(c.post());
        if (engine === 'InnoDB') {
          nothingStored(page, before, refusal('server busy'));
          return;
        }
        const got = { answer: answer(page), key: answeredKey(page) };
        const { state } = judge(t, `answer ${JSON.stringify(got)}`, c.stored);
        assert.deepEqual(got, { answer: null, key: c.stored.key }, `${state}: the answer`);
      } finally {
        db.exec('ALTER TABLE products ENGINE=InnoDB');
      }
    });
  }
}

// ---------------------------------------------------------------- the server away for longer than the request tries

// The connection is lost before the record's transaction began on the
// server, and the server stays away longer than the request tries to
// connect again: nothing was stored, and the request leaves the rows and
// the folder as it found them, a file it brought under a kept name new to
// the folder too. A file left there would be named by no record and
// refuse every later upload of its name: a later insert bringing that
// name is stored.
const AWAY = [
  {
    name: 'products, an insert bringing both kinds of file, its sheet under a name new to the folder',
    table: 'products',
    post: () => TABLES.products.insert('A', 'Q1', { photo: { name: 'x.png', bytes: 'photo of A' }, sheet: { name: 'n.png', bytes: 'sheet of A' } }),
    later: () => TABLES.products.insert('L', 'L1', { sheet: { name: 'n.png', bytes: 'sheet of L' } }),
  },
  {
    name: 'products, an update of P1 bringing both kinds of file, its sheet under a name new to the folder',
    table: 'products',
    post: () => TABLES.products.update('A', { photo: { name: 'x.png', bytes: 'photo of A' }, sheet: { name: 'n.png', bytes: 'sheet of A' } }),
    later: () => TABLES.products.insert('L', 'L1', { sheet: { name: 'n.png', bytes: 'sheet of L' } }),
  },
  {
    name: 'photos, an insert bringing both kinds of file, its scan under a name new to the folder',
    table: 'photos',
    post: () => TABLES.photos.insert('A', 'Q1', { picture: { name: 'x.png', bytes: 'picture of A' }, scan: { name: 'n.png', bytes: 'scan of A' } }),
    later: () => TABLES.photos.insert('L', 'L1', { scan: { name: 'n.png', bytes: 'scan of L' } }),
  },
];
for (const c of AWAY) {
  test(`${c.name}, its connection lost before its transaction began and the server away for longer than it tries`, async () => {
    const t = TABLES[c.table];
    reset(t.seed, SEED_FILES(t));
    const before = everything();
    const held = proxy.holdStatement(/^\s*start transaction\b/i);
    const a = send(c.post());
    const begin = await held;
    const back = proxy.away(6000);
    begin.lose();
    await back;
    nothingStored(await a, before, refusal('connection lost'));
    // on a cluster, names A took stay taken by its rows: a request on the
    // node where A's connection was lost sees that it is gone and takes
    // them over; one on another node cannot tell (lib.php waits there)
    proxy.route(begin.port);
    const later = await send(c.later());
    const stored = { answer: answer(later), key: answeredKey(later) };
    // the key of the photo is the server's: the one of the record it stored
    const key = c.table === 'photos' ? db.scalar("select id from photos where title='L'") : 'L1';
    const { state: laterState } = judge(t, `the later insert, answer ${JSON.stringify(stored)}`, {
      rows: [...before[c.table].map((r) => [r[0], r[1]]), [key, 'L']].sort((x, y) => String(x[0]).localeCompare(String(y[0]), 'en', { numeric: true })),
      writers: { old: { [t.renamed]: 'old', [t.kept]: 'old' }, L: { [t.kept]: 'L' } },
    });
    assert.deepEqual(stored, { answer: null, key }, `${laterState}: the later insert is stored`);
  });
}

// ---------------------------------------------------------------- the server stopped and started again

// A client of a server on another port, as the harness's is of the suite's.
function clientOf(port) {
  const where = { port, sync: false };
  const query = (sql) => h.query(sql, where);
  return { query, scalar: (sql) => h.scalar(sql, where), exec: (sql) => h.exec(sql, where), port, shown: query };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// A database server of this file's own, started as scripts/servers.sh
// starts the suite's, with the suite's user and tables, and stopped and
// started again as an administrator restarts one: a clean shutdown, then
// the same program on the same data folder, port and socket. The suite's
// server stays up for the other tests and the run's end. The server runs
// in this file's process group, so that run.sh, which stops the tests'
// group, stops it too.
class OwnServer {
  constructor() {
    this.dir = fs.mkdtempSync(path.join(h.cfg.work, 'own-server-'));
    this.socket = path.join(this.dir, 'run', 'mysqld.sock');
    this.running = false;
  }

  admin(...args) {
    return execFileSync('mariadb-admin', ['--no-defaults', `--socket=${this.socket}`, '-uroot', ...args], { stdio: 'pipe' });
  }

  root(sql) {
    execFileSync('mariadb', ['--no-defaults', `--socket=${this.socket}`, '-uroot'], { input: sql, stdio: ['pipe', 'pipe', 'pipe'] });
  }

  async install() {
    fs.chmodSync(this.dir, 0o755);
    for (const d of ['db', 'run', 'tmp']) fs.mkdirSync(path.join(this.dir, d));
    // as root the server runs as mysql, as servers.sh has it
    this.user = process.getuid() === 0 ? 'mysql' : require('node:os').userInfo().username;
    if (process.getuid() === 0) execFileSync('chown', ['-R', 'mysql:mysql', this.dir]);
    execFileSync('mariadb-install-db', ['--no-defaults', `--user=${this.user}`, `--datadir=${this.dir}/db`, `--tmpdir=${this.dir}/tmp`,
      '--skip-test-db', '--auth-root-authentication-method=normal'], { stdio: 'pipe' });
    this.port = await freePort();
    await this.start();
    const { user, pass, name } = h.cfg.db;
    this.root(`DELETE FROM mysql.global_priv WHERE User='';
      CREATE USER '${user}'@'localhost' IDENTIFIED BY '${pass}'; CREATE USER '${user}'@'127.0.0.1' IDENTIFIED BY '${pass}';
      GRANT ALL PRIVILEGES ON *.* TO '${user}'@'localhost'; GRANT ALL PRIVILEGES ON *.* TO '${user}'@'127.0.0.1';
      FLUSH PRIVILEGES; CREATE DATABASE \`${name}\`;`);
    const tables = execFileSync('mariadb-dump', ['--no-defaults', `-h${h.cfg.db.host}`, `-P${h.cfg.db.port}`, `-u${user}`, `-p${pass}`,
      '--no-data', name], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    this.root(`USE \`${name}\`;\n${tables}`);
    this.client = clientOf(this.port);
  }

  async start() {
    const log = fs.openSync(path.join(this.dir, 'run', 'mysqld.err'), 'a');
    this.child = spawn('mariadbd', ['--no-defaults', `--user=${this.user}`, `--datadir=${this.dir}/db`, `--tmpdir=${this.dir}/tmp`,
      `--socket=${this.socket}`, `--pid-file=${this.dir}/run/mysqld.pid`, `--port=${this.port}`, '--bind-address=127.0.0.1',
      `--log-error=${this.dir}/run/mysqld.err`, '--skip-log-bin', '--innodb-buffer-pool-size=64M', '--innodb-log-file-size=16M',
      '--innodb-flush-log-at-trx-commit=0'], { stdio: ['ignore', log, log] });
    fs.closeSync(log);
    let gone = false;
    this.exited = new Promise((resolve) => this.child.on('exit', () => { gone = true; resolve(); }));
    const answers = () => { try { this.admin('ping'); return true; } catch { return false; } };
    for (const end = Date.now() + 30000; !answers(); await pause(50)) {
      assert.ok(!gone && Date.now() < end, `the own server starts: ${fs.readFileSync(path.join(this.dir, 'run', 'mysqld.err'), 'utf8').slice(-1500)}`);
    }
    this.running = true;
  }

  async stop() {
    this.running = false;
    this.admin('shutdown');
    await this.exited;
  }
}

describe('the server stopped and started again', () => {
  let own;
  // the go-between stands for the server: it listens while the server does
  let gate;
  const stopServer = async () => { gate.down(); await own.stop(); };
  const startServer = async () => { await own.start(); await gate.up(); };

  before(async () => {
    own = new OwnServer();
    await own.install();
    gate = await DbProxy.start({ host: h.cfg.db.host, port: own.port });
  });
  after(async () => {
    gate?.stop();
    if (own?.running) await own.stop();
  });
  beforeEach(() => {
    db = own.client;
    connectThrough(gate.port);
    gate.forget();
  });
  afterEach(async () => {
    if (!own.running) await startServer();
    db = suiteDb;
    connectThrough(proxy.port);
  });

  // The moments of A's work at which the server stops; stored: whether A's
  // statement was stored by then. Each is met with the server started again
  // at once, so that A finds it when it connects again (where the moment
  // allows), and with the server back only after A answered. restart()
  // stops the server, and starts it again where the case says so.
  const moments = [
    {
      name: 'while its statement is on its way',
      stored: false, atOnce: true,
      async run(t, A, tableName, restart) {
        const held = gate.holdStatement(t.statement('update'));
        const a = send(A);
        const statement = await held;
        await restart();
        statement.release();
        return a;
      },
    },
    {
      name: 'after its commit was stored, before the answer reached the request',
      stored: true, atOnce: true,
      async run(t, A, tableName, restart) {
        const held = gate.holdAnswer(COMMIT);
        const a = send(A);
        const statement = await held;
        await statement.answered;
        storedAlready(t, ['A']);
        await restart();
        statement.lose();
        return a;
      },
    },
    {
      name: 'while its statement waits for a row another client holds open',
      stored: false, atOnce: false,
      async run(t, A, tableName, restart) {
        const session = holder(own.port);
        session.run(`BEGIN; ${t.held}`);
        await until('the other client holds the row', () => transactions() > 0, { step: 150 });
        const a = send(A);
        await until('the update waits for the row', () => rowWaits(`update ${tableName} set %`) > 0, { step: 150 });
        await restart();
        await session.end('');
        return a;
      },
    },
  ];
  const restarts = [
    ...moments.map((m) => ({ ...m, back: 'after', name: `stopped ${m.name}, back after the request answered` })),
    ...moments.filter((m) => m.atOnce).map((m) => ({ ...m, back: 'at once', name: `restarted at once ${m.name}` })),
  ];

  for (const [tableName, t] of Object.entries(TABLES)) {
    for (const r of restarts) {
      test(`${tableName}, an update bringing both kinds of file, the server ${r.name}`, async () => {
        reset(t.seed, SEED_FILES(t));
        const a = r.run(t, t.update('A', bothFiles(t, 'A')), tableName, async () => {
          await stopServer();
          if (r.back === 'at once') await startServer();
        });
        let page = null;
        let unanswered = '';
        if (r.back === 'after') {
          // the request is not to wait for the server
          const answered = a.then((p) => { page = p; });
          await until('the request answers while the server is down', () => page !== null, { ms: 30000 }).catch((e) => { unanswered = e.message; });
          await startServer();
          await answered;
        } else {
          page = await a;
        }
        const last = r.stored ? 'A' : 'old';
        const got = answer(page);
        const { state } = judge(t, `${r.name}, answer ${JSON.stringify(got)}`, {
          rows: [[t.record, last]],
          writers: { [last]: { [t.renamed]: last, [t.kept]: last } },
          leftovers: r.back === 'after',
          still: r.back === 'after' ? Object.values(SEED_FILES(t)) : [],
        });
        assert.equal(unanswered, '', state);
        const expected = r.back === 'after' ? refusal('outcome unknown') : r.stored ? null : refusal('connection lost');
        assert.equal(got, expected, `${state}: the answer`);
      });
    }
  }

  // The message of a request that found the server gone before it began
  // (no connection made), as it has always been.
  const connectionRefused = (a) => /^Error: ?(?:Connection refused|Can't connect)/.test(a || '');

  // Updates of one record and inserts, each with both kinds of file, sent
  // together; the server is stopped once a number of their statements (none
  // in the first round, one more each round) reached it, and started again
  // at once. Whatever each request met, the rows and the
  // folder agree with the answers: a record's values come from a request
  // that says it stored them or that the outcome is not known; an insert
  // that says it stored nothing left no record; each file a record names
  // holds its writer's bytes (or its bytes from before, where an outcome is
  // not known), and no other file is there unless an outcome is not known.
  // A request that found the server gone before it began may say so as it
  // always did.
  test('photos, updates and inserts with files while the server is restarted', async (t) => {
    const tbl = TABLES.photos;
    const UPDATES = 4, INSERTS = 4;
    const met = {};
    await rounds(t, 6, async (round) => {
      reset(tbl.seed, SEED_FILES(tbl));
      const posts = [
        ...Array.from({ length: UPDATES }, (_, i) => tbl.update(`U${i}`, bothFiles(tbl, `U${i}`))),
        ...Array.from({ length: INSERTS }, (_, i) => tbl.insert(`I${i}`, `K${i}`, { ...fileFor(tbl, tbl.renamed, `I${i}`), scan: { name: `own-${i}.png`, bytes: `scan of I${i}` } })),
      ];
      const names = posts.map((p) => p[0].title);
      gate.forget();
      const reached = Array.from({ length: round - 1 }, () => gate.seen(/^\s*(?:update|insert)\s/i));
      const sent = posts.map(send);
      await Promise.race([Promise.all(reached), Promise.all(sent)]);
      await stopServer();
      await startServer();
      const pages = await Promise.all(sent);
      const answers = pages.map(answer);
      const rows = db.query(tbl.rows);
      const files = folderState();
      const said = Object.fromEntries(names.map((n, i) => [n, answers[i]]));
      const state = JSON.stringify({ rows, files, answers: said });
      const unknown = answers.includes(refusal('outcome unknown'));
      const truthful = [null, refusal('connection lost'), refusal('outcome unknown')];
      answers.forEach((a, i) => assert.ok(truthful.includes(a) || connectionRefused(a), `${state}: ${names[i]} answers what it did`));
      const stored = (n) => said[n] === null || said[n] === refusal('outcome unknown');
      const one = rows.find((r) => r[0] === '1');
      assert.ok(one && (one[1] === 'old' ? names.slice(0, UPDATES).every((n) => said[n] !== null) : stored(one[1])), `${state}: record 1 holds the values of a request that stored them`);
      for (const [i, n] of names.slice(UPDATES).entries()) {
        const row = rows.find((r) => r[1] === n);
        if (said[n] === null) assert.ok(row && answeredKey(pages[UPDATES + i]) === row[0], `${state}: ${n} stored its record and answers with it`);
        else if (!stored(n)) assert.ok(!row, `${state}: ${n} stored nothing`);
      }
      for (const r of rows) assert.ok(r[0] === '1' || stored(r[1]), `${state}: ${r[1]} stored its record`);
      // where an outcome is not known, record 1's kept file may still hold
      // the bytes of a request that stored before
      const before = unknown ? names.slice(0, UPDATES).filter(stored) : [];
      judge(tbl, state, {
        rows: rows.map((r) => [r[0], r[1]]),
        writers: Object.fromEntries(rows.map((r) => [r[1], { picture: r[1], scan: [r[1], ...(r[0] === '1' ? before : [])] }])),
        leftovers: unknown,
      });
      const k = answers.every((a) => a === null) ? 'every request stored before the stop' : unknown ? 'an outcome not known' : 'requests met the stop';
      met[k] = (met[k] || 0) + 1;
    }).finally(() => t.diagnostic(JSON.stringify(met)));
  });
});
