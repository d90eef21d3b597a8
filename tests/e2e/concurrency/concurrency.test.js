'use strict';
// The application of concurrency.tzx with many people at once, served by a
// PHP server that runs several requests in parallel (ctest sets
// PHP_CLI_SERVER_WORKERS). Groups of requests are sent whole but for their
// last byte and then released together, round after round; after each round
// the rows, the upload folder's files and their bytes are judged: every
// file a record names holds the bytes of the request that stored that
// record, no file is left that no record names, no valid request is
// refused because another ran beside it, and no request ends on the SQL
// error page; an insert answers with the key of the record it stored. A
// request waits for another only where both touch one file name. A form
// whose record another user deleted, saved in a second tab, is refused with
// its own message and stores nothing; an insert that keeps its file's name
// shows the record it stored.
const fs = require('node:fs');
const path = require('node:path');
const { test, beforeEach } = require('node:test');
const h = require('../lib/harness');
const { held, boxes, folderState, rounds, answeredKey, refusal, holder } = require('../lib/races');
const { appThroughProxy, onOneNode } = require('../lib/appproxy');
const { assert } = h;

const b = h.useBrowser({ seed: false });

const ALL = 'select id, title, code, picture, scan from photos order by id';
const folder = () => path.join(h.cfg.app, h.tr('ImageFolder'));

function reset(sql = '') {
  h.exec(`DELETE FROM photos; ALTER TABLE photos AUTO_INCREMENT=1; DELETE FROM albums; ALTER TABLE albums AUTO_INCREMENT=1; DELETE FROM products; ${sql}`);
  fs.mkdirSync(folder(), { recursive: true });
  for (const f of fs.readdirSync(folder())) if (f !== 'blank.gif') fs.unlinkSync(path.join(folder(), f));
}
beforeEach(() => reset());

// Through a balancer over a cluster (run.sh --cluster) the application
// reaches it through a go-between, which can send it to one node
// (onOneNode()).
const app = h.cfg.db.nodes.length ? appThroughProxy() : null;
const oneNode = (run) => onOneNode(app?.proxy, run);

// ---------------------------------------------------------------- requests released together

// The pages of the posts, sent whole but for their last byte, then released
// one after the other, each the given milliseconds after the one before
// (none: all at once).
async function released(posts, gaps = []) {
  const releases = await Promise.all(posts.map(([fields, files, script]) => held(fields, files, script)));
  const answers = [];
  for (const [i, release] of releases.entries()) {
    if (i > 0 && gaps[i - 1] > 0) await new Promise((r) => setTimeout(r, gaps[i - 1]));
    answers.push(release());
  }
  const pages = await Promise.all(answers);
  posts.forEach(([, , script], i) => b.log.page(script || 'photos_view.php', pages[i]));
  return pages;
}
const together = (...posts) => released(posts);

// The one message box of a page (its text), or null; never the SQL error
// page.
function message(page, what) {
  const text = h.plain(page);
  assert.ok(!text.includes(h.plain(h.tr('sql error:'))), `${what}: the SQL error page:\n${text.slice(0, 1500)}`);
  const shown = boxes(page);
  assert.ok(shown.length <= 1, `${what}: one message at most: ${shown.join(' | ')}`);
  return shown.length ? shown[0] : null;
}



const insert = (title, code, files) => [{ insert_x: '1', title, code }, files];
const update = (id, title, code, files) => [{ update_x: '1', SelectedID: String(id), title, code }, files];

// ---------------------------------------------------------------- uploads

test('new names of uploads sent at once: every record its own file', async (t) => {
  const AT_ONCE = 16;
  await rounds(t, 20, async (round) => {
    reset();
    const pages = await together(...Array.from({ length: AT_ONCE }, (_, i) => insert(`T${i}`, `K${i}`, { picture: { name: 'p.png', bytes: `bytes of T${i}` } })));
    pages.forEach((p, i) => assert.equal(message(p, `round ${round}, insert ${i}`), null, `round ${round}: insert ${i} stored`));
    const rows = h.query(ALL);
    const files = folderState();
    const what = `round ${round}: ${JSON.stringify({ rows, files })}`;
    assert.equal(rows.length, AT_ONCE, what);
    assert.equal(new Set(rows.map((r) => r[3])).size, AT_ONCE, `${what}: one name per record`);
    for (const [, title, , picture] of rows) assert.equal(files[picture], `bytes of ${title}`, `${what}: the file of ${title}`);
    assert.equal(Object.keys(files).length, AT_ONCE, `${what}: no other file`);
  });
});

// Updates of one record, each sending a file under the record's own kept
// name: the file holds the bytes of the request whose values the row holds.
// Half of them, in the second test, bring a code another record holds and
// are refused: the file of a stored one stays as it stored it.
async function keptNameUpdates(t, refusedToo) {
  const AT_ONCE = 6;
  const won = {};
  await rounds(t, 20, async (round) => {
    reset(`INSERT INTO photos (id, title, code, scan) VALUES (1, 'old', 'C1', 's.png'), (2, 'other', 'C2', NULL);`);
    fs.writeFileSync(path.join(folder(), 's.png'), 'old bytes');
    const refused = (i) => refusedToo && i % 2 === 1;
    const pages = await together(...Array.from({ length: AT_ONCE }, (_, i) => update(1, `T${i}`, refused(i) ? 'C2' : 'C1', { scan: { name: 's.png', bytes: `bytes of T${i}` } })));
    pages.forEach((p, i) => assert.equal(message(p, `round ${round}, update ${i}`), refused(i) ? refusal('value taken', 'Code') : null,
      `round ${round}: update ${i} ${refused(i) ? 'refused' : 'stored, whatever ran beside it'}`));
    const rows = h.query(ALL);
    const files = folderState();
    const what = `round ${round}: ${JSON.stringify({ rows, files })}`;
    assert.deepEqual(rows[1], ['2', 'other', 'C2', null, null], what);
    assert.equal(rows[0][4], 's.png', what);
    assert.deepEqual(files, { 's.png': `bytes of ${rows[0][1]}` }, `${what}: the file holds the bytes of the row's request, and nothing is left aside`);
    won[rows[0][1]] = (won[rows[0][1]] || 0) + 1;
  }).finally(() => t.diagnostic(`the row's values came from ${JSON.stringify(won)}`));
}

test('updates of one record, each with a file under its kept name', (t) => keptNameUpdates(t, false));
test('updates of one record with a file under its kept name, half of them refused', (t) => keptNameUpdates(t, true));

// Updates of one record, each replacing its picture with a file under a new
// name: the one whose values the row holds keeps its file, the others' and
// the old one go. Every other round the record starts without a picture.
test('updates of one record, each replacing its file with a new name: only the file of the row stays', async (t) => {
  const AT_ONCE = 6;
  await rounds(t, 20, async (round) => {
    const before = round % 2 === 1;
    reset(`INSERT INTO photos (id, title, code, picture) VALUES (1, 'old', 'C1', ${before ? "'p.png'" : 'NULL'});`);
    if (before) fs.writeFileSync(path.join(folder(), 'p.png'), 'old picture');
    const pages = await together(...Array.from({ length: AT_ONCE }, (_, i) => update(1, `T${i}`, 'C1', { picture: { name: 'x.png', bytes: `picture of T${i}` } })));
    pages.forEach((p, i) => assert.equal(message(p, `round ${round}, update ${i}`), null, `round ${round}: update ${i} stored`));
    const rows = h.query(ALL);
    const files = folderState();
    const what = `round ${round}, ${before ? 'with' : 'without'} a picture before: ${JSON.stringify({ rows, files })}`;
    assert.equal(rows.length, 1, what);
    assert.deepEqual(files, { [rows[0][3]]: `picture of ${rows[0][1]}` }, `${what}: the row's file only`);
  });
});

test('inserts bringing the same new kept name: one stores it, the others are told it exists', async (t) => {
  const AT_ONCE = 8;
  const exists = /^Error: A file named 'n\.png' exists already in the upload folder\./;
  await rounds(t, 30, async (round) => {
    reset();
    const pages = await together(...Array.from({ length: AT_ONCE }, (_, i) => insert(`T${i}`, `K${i}`, { scan: { name: 'n.png', bytes: `bytes of T${i}` } })));
    const messages = pages.map((p, i) => message(p, `round ${round}, insert ${i}`));
    const rows = h.query(ALL);
    const files = folderState();
    const what = `round ${round}: ${JSON.stringify({ rows, files, messages })}`;
    assert.equal(rows.length, 1, `${what}: one record names the file`);
    assert.deepEqual(files, { 'n.png': `bytes of ${rows[0][1]}` }, what);
    messages.forEach((m, i) => {
      if (`T${i}` === rows[0][1]) assert.equal(m, null, what);
      else assert.match(m || '', exists, what);
    });
    const stored = rows[0][1].slice(1);
    assert.equal(answeredKey(pages[stored]), rows[0][0], `${what}: the insert that stored n.png answers with its record`);
  });
});

test('inserts each bringing a kept name of its own, at once: each answers with the record it stored', async (t) => {
  const AT_ONCE = 16;
  await rounds(t, 10, async (round) => {
    reset();
    const pages = await together(...Array.from({ length: AT_ONCE }, (_, i) =>
      insert(`T${i}`, `K${i}`, { picture: { name: 'p.png', bytes: `picture of T${i}` }, scan: { name: `own-${i}.png`, bytes: `scan of T${i}` } })));
    const rows = h.query(ALL);
    const files = folderState();
    const what = `round ${round}: ${JSON.stringify({ rows, files })}`;
    pages.forEach((p, i) => assert.equal(message(p, `round ${round}, insert ${i}`), null, `round ${round}: insert ${i} stored`));
    assert.equal(rows.length, AT_ONCE, what);
    for (const [id, title, , picture, scan] of rows) {
      assert.equal(files[picture], `picture of ${title}`, what);
      assert.equal(files[scan], `scan of ${title}`, what);
      assert.equal(answeredKey(pages[title.slice(1)]), id, `${what}: the insert of ${title} answers with its record`);
    }
    assert.equal(Object.keys(files).length, 2 * AT_ONCE, `${what}: no other file`);
  });
});

// ---------------------------------------------------------------- a key that the user types

// products: a text code for key, typed in the form, which an update may
// change; a photo that gets a new name and a sheet that keeps its file's
// name, both removed with their record. Every request that writes a file
// writes "photo of NAME" or "sheet of NAME", NAME being its own name value.
const PRODUCTS = 'select code, name, photo, sheet from products order by code';
const product = {
  insert: (code, name, files = {}) => [{ insert_x: '1', code, name }, files, 'products_view.php'],
  update: (selected, code, name, files = {}) => [{ update_x: '1', SelectedID: selected, code, name }, files, 'products_view.php'],
  delete: (selected) => [{ delete_x: '1', SelectedID: selected }, {}, 'products_view.php'],
};
const photoOf = (name) => ({ photo: { name: 'p.png', bytes: `photo of ${name}` } });

// The upload folder and the rows agree: each file a record names is there,
// with the bytes of one of the requests that writers(row) gives for it, and
// no other file is.
function judgeProducts(what, writers) {
  const rows = h.query(PRODUCTS);
  const files = folderState();
  const state = `${what}: ${JSON.stringify({ rows, files })}`;
  const named = rows.flatMap(([, , photo, sheet]) => [photo, sheet]).filter((f) => f !== null);
  assert.deepEqual(Object.keys(files).sort(), [...named].sort(), `${state}: the files are those the records name, once each`);
  for (const row of rows) {
    for (const [file, kind] of [[row[2], 'photo'], [row[3], 'sheet']]) {
      if (file !== null) assert.ok(writers(row).map((n) => `${kind} of ${n}`).includes(files[file]), `${state}: the ${kind} of ${row[0]}`);
    }
  }
  return { rows, files, state };
}

// Updates for a code whose record is not there (a stale form: deleted, or
// given another code) while another record is given that code with a new
// photo. Each such update is refused as the record is gone, or, once the
// other record holds the code, updates it and its photo replaces the one
// before.
test('updates of a missing code while another record takes that code with a new file', async (t) => {
  const outcome = {};
  await rounds(t, 20, async (round) => {
    reset("INSERT INTO products (code, name, photo) VALUES ('P3', 'three', 'p3.png');");
    fs.writeFileSync(path.join(folder(), 'p3.png'), 'photo of three');
    const stale = ['A1', 'A2', 'A3'];
    const pages = await together(...stale.map((n) => product.update('P1', 'P1', n, photoOf(n))), product.update('P3', 'P1', 'B', photoOf('B')));
    const messages = pages.map((p, i) => message(p, `round ${round}, request ${i}`));
    // each request here brings a photo: the record's is that of the request whose name it holds
    const { rows, state } = judgeProducts(`round ${round}`, (row) => [row[1]]);
    const what = `${state}, ${JSON.stringify(messages)}`;
    assert.equal(rows.length, 1, what);
    const [code, last] = rows[0];
    assert.equal(code, 'P1', what);
    assert.equal(messages[3], null, `${what}: the change of code is stored`);
    stale.forEach((n, i) => assert.ok(messages[i] === null || messages[i] === refusal('record gone'), `${what}: ${n} stored or refused as gone`));
    if (last === 'B') assert.deepEqual(messages.slice(0, 3), stale.map(() => refusal('record gone')), `${what}: every stale update refused before it`);
    else assert.equal(messages[stale.indexOf(last)], null, `${what}: ${last}, whose values the record holds, was stored`);
    const k = last === 'B' ? 'stale updates refused' : 'a stale update after the change';
    outcome[k] = (outcome[k] || 0) + 1;
  }).finally(() => t.diagnostic(JSON.stringify(outcome)));
});

// Deletes of a code whose record is not there, while a new record is
// inserted under that code with both files: the new record stays with its
// files, or is deleted with them.
test('deletes of a missing code while a record with files is inserted under it', async (t) => {
  const outcome = {};
  await rounds(t, 20, async (round) => {
    reset();
    const pages = await together(product.delete('P4'), product.delete('P4'), product.delete('P4'),
      product.insert('P4', 'new', { ...photoOf('new'), sheet: { name: 'new-sheet.png', bytes: 'sheet of new' } }));
    const messages = pages.map((p, i) => message(p, `round ${round}, request ${i}`));
    const { rows, state } = judgeProducts(`round ${round}`, () => ['new']);
    const what = `${state}, ${JSON.stringify(messages)}`;
    assert.deepEqual(messages, [null, null, null, null], what);
    assert.equal(answeredKey(pages[3]), 'P4', `${what}: the insert answers with its record`);
    assert.ok(rows.length === 0 || (rows.length === 1 && rows[0][3] === 'new-sheet.png'), what);
    const k = rows.length ? 'inserted last' : 'deleted after the insert';
    outcome[k] = (outcome[k] || 0) + 1;
  }).finally(() => t.diagnostic(JSON.stringify(outcome)));
});

// An update replacing the photo of record K1 (it has a sheet too) while the
// record is given the code K2 by an update that touches no file, and a new
// record with files is inserted as K1. The photo update changes the record
// it read, or is refused as gone, or changes the new record when it read
// that one: never the new record with the old one's files.
test('a record given another code while a request replaces its file, and a new record under the old code', async (t) => {
  const outcome = {};
  await rounds(t, 30, async (round) => {
    reset("INSERT INTO products (code, name, photo, sheet) VALUES ('K1', 'ex', 'x.png', 'xs.png');");
    fs.writeFileSync(path.join(folder(), 'x.png'), 'photo of ex');
    fs.writeFileSync(path.join(folder(), 'xs.png'), 'sheet of ex');
    const gap = round % 5;
    const pages = await released([
      product.update('K1', 'K1', 'R', photoOf('R')),
      product.update('K1', 'K2', 'ex'),
      product.insert('K1', 'new', { ...photoOf('new'), sheet: { name: 'new-sheet.png', bytes: 'sheet of new' } }),
    ], [gap, gap]);
    const messages = pages.map((p, i) => message(p, `round ${round}, request ${i}`));
    const { rows, files, state } = judgeProducts(`round ${round}`, (row) => (row[3] === 'xs.png' ? ['ex', 'R'] : ['new', 'R']));
    const what = `${state}, ${JSON.stringify(messages)}`;
    const old = rows.find((r) => r[3] === 'xs.png');
    assert.ok(old, `${what}: the record keeps its sheet`);
    assert.equal(messages[1], null, `${what}: the change of code is stored`);
    assert.ok(messages[0] === null || messages[0] === refusal('record gone'), what);
    assert.ok(messages[2] === null || messages[2] === refusal('value taken', 'Code'), what);
    assert.equal(rows.filter((r) => files[r[2]] === 'photo of R').length, messages[0] === null ? 1 : 0, `${what}: R's photo is in one record if it was stored`);
    for (const r of rows) if (r[1] === 'R') assert.equal(files[r[2]], 'photo of R', `${what}: the record R wrote holds its photo`);
    const k = messages[0] !== null ? 'photo update refused' : files[old[2]] === 'photo of R' ? 'photo update on the record' : 'photo update on the new record';
    outcome[k] = (outcome[k] || 0) + 1;
  }).finally(() => t.diagnostic(JSON.stringify(outcome)));
});

// The same three races made certain: another client of the database (a
// program of its own, or another web server's request, which stores and
// removes its files as the application does) holds its change open until
// the request's statement waits for it. The request read the record as it
// was before that change; the change is committed before its statement
// runs.
const heldOpen = [
  {
    name: 'an update of a missing code while another client gives a record that code with a new file',
    seed: "INSERT INTO products (code, name, photo) VALUES ('P3', 'three', 'p3.png');",
    files: { 'p3.png': 'photo of three', 'b.png': 'photo of B' },
    change: "UPDATE products SET code='P1', name='B', photo='b.png' WHERE code='P3';",
    dropped: ['p3.png'],
    request: product.update('P1', 'P1', 'A', photoOf('A')),
    answer: refusal('record gone'),
    rows: [['P1', 'B', 'b.png', null]],
  },
  {
    name: 'a delete of a missing code while another client inserts a record with files under it',
    seed: '',
    files: { 'n.png': 'photo of new', 'ns.png': 'sheet of new' },
    change: "INSERT INTO products (code, name, photo, sheet) VALUES ('P4', 'new', 'n.png', 'ns.png');",
    dropped: [],
    request: product.delete('P4'),
    answer: null,
    rows: [['P4', 'new', 'n.png', 'ns.png']],
  },
  {
    name: 'an update replacing a file of a record that another client gives another code, with a new record under the old one',
    seed: "INSERT INTO products (code, name, photo, sheet) VALUES ('K1', 'ex', 'x.png', 'xs.png');",
    files: { 'x.png': 'photo of ex', 'xs.png': 'sheet of ex', 'n.png': 'photo of new' },
    change: "UPDATE products SET code='K2' WHERE code='K1'; INSERT INTO products (code, name, photo) VALUES ('K1', 'new', 'n.png');",
    dropped: [],
    request: product.update('K1', 'K1', 'R', photoOf('R')),
    answer: refusal('record gone'),
    rows: [['K1', 'new', 'n.png', null], ['K2', 'ex', 'x.png', 'xs.png']],
  },
];
for (const c of heldOpen) {
  test(`${c.name}: the request changes no record that took the code meanwhile`, (t) => oneNode(async (node) => {
    reset(c.seed);
    for (const [f, bytes] of Object.entries(c.files)) fs.writeFileSync(path.join(folder(), f), bytes);
    const session = holder(node.port);
    let committed = false;
    try {
      session.run(`BEGIN; ${c.change}`);
      for (let i = 0; i < 34 && h.scalar('select count(*) from information_schema.innodb_trx', node) === '0'; i++) await new Promise((r) => setTimeout(r, TRX_STEP));
      let answered = false;
      const page = together(c.request).then(([p]) => { answered = true; return p; });
      let waited = false;
      for (let i = 0; i < 20 && !answered && !(waited = lockWaits(node) > 0); i++) await new Promise((r) => setTimeout(r, TRX_STEP));
      t.diagnostic(waited ? 'the request waited for the change' : 'the request ended before the change');
      committed = true;
      await session.end('COMMIT;');
      for (const f of c.dropped) fs.unlinkSync(path.join(folder(), f));
      const answer = message(await page, c.name);
      const rows = h.query(PRODUCTS);
      const what = JSON.stringify({ rows, files: folderState(), answer });
      assert.equal(answer, c.answer, what);
      assert.deepEqual(rows, c.rows, what);
      judgeProducts(c.name, (row) => [row[1]]);
    } finally {
      if (!committed) await session.end('ROLLBACK;');
    }
  }));
}

// ---------------------------------------------------------------- requests on different files

// What a request on a file holds while it works on it: the database
// server's named lock of that file of the upload folder, as lib.php names it.
const fileLock = (name) => `CONCAT('upload ', MD5(CONCAT(DATABASE(), ' ', ${h.q(`file ${h.tr('ImageFolder')}${name}`)})))`;

// Another session holds the lock of record 1's kept name s1.png, as a request
// on that file would: the requests on other files (an update of record 2
// replacing both its files, an insert keeping a name of its own) go through
// meanwhile; the update of record 1 that replaces its picture and keeps
// s1.png, and an insert bringing s1.png, wait until it is given back.
test('a request waits for another only when both touch the same file', (t) => oneNode(async (node) => {
  let met = 0;
  await rounds(t, 3, async (round) => {
    reset(`INSERT INTO photos (id, title, code, picture, scan) VALUES (1, 'one', 'C1', 'p1.png', 's1.png'), (2, 'two', 'C2', 'p2.png', 's2.png');`);
    for (const f of ['p1.png', 's1.png', 'p2.png', 's2.png']) fs.writeFileSync(path.join(folder(), f), `old ${f}`);
    const session = holder(node.port);
    session.run(`SELECT GET_LOCK(${fileLock('s1.png')}, 600);`);
    for (let i = 0; i < 200 && h.scalar(`SELECT IS_USED_LOCK(${fileLock('s1.png')})`, node) === null; i++) await new Promise((r) => setTimeout(r, 25));
    let released = false;
    try {
      const posts = [
        update(2, 'two new', 'C2', { picture: { name: 'x.png', bytes: 'new picture of two' }, scan: { name: 's2.png', bytes: 'new scan of two' } }),
        insert('three', 'C3', { scan: { name: 'n.png', bytes: 'scan of three' } }),
        update(1, 'one new', 'C1', { picture: { name: 'x.png', bytes: 'new picture of one' }, scan: { name: 's1.png', bytes: 'new scan of one' } }),
        insert('four', 'C4', { scan: { name: 's1.png', bytes: 'scan of four' } }),
      ];
      const releases = await Promise.all(posts.map(([fields, files]) => held(fields, files)));
      const done = [];
      const answers = releases.map((release, i) => release().then((page) => { done[i] = true; b.log.page('photos_view.php', page); return page; }));
      const [two, three] = await Promise.all(answers.slice(0, 2));
      await new Promise((r) => setTimeout(r, 1500));
      const waited = !done[2] && !done[3];
      if (waited) met++;
      assert.equal(message(two, `round ${round}, update of record 2`), null);
      assert.equal(message(three, `round ${round}, insert keeping n.png`), null);
      assert.ok(waited, `round ${round}: the requests on s1.png wait while its lock is held (${JSON.stringify(done)})`);
      released = true;
      await session.end(`DO RELEASE_LOCK(${fileLock('s1.png')});`);
      const [one, four] = await Promise.all(answers.slice(2));
      const rows = h.query(ALL);
      const files = folderState();
      const what = `round ${round}: ${JSON.stringify({ rows, files })}`;
      assert.equal(message(one, `round ${round}, update of record 1`), null, what);
      assert.match(message(four, `round ${round}, insert keeping s1.png`) || '', /^Error: A file named 's1\.png' exists already in the upload folder\./, what);
      assert.deepEqual(rows.map((r) => [r[1], r[4]]), [['one new', 's1.png'], ['two new', 's2.png'], ['three', 'n.png']], what);
      assert.equal(answeredKey(three), rows[2][0], what);
      assert.deepEqual(files, {
        [rows[0][3]]: 'new picture of one', 's1.png': 'new scan of one',
        [rows[1][3]]: 'new picture of two', 's2.png': 'new scan of two', 'n.png': 'scan of three',
      }, what);
    } finally {
      if (!released) await session.end(`DO RELEASE_LOCK(${fileLock('s1.png')});`);
    }
  }).finally(() => t.diagnostic(`${met} rounds with the requests on s1.png waiting while the others went through`));
}));

// ---------------------------------------------------------------- the server under contention


const lockWaits = (node) => Number(h.scalar("select count(*) from information_schema.innodb_trx where trx_state='LOCK WAIT'", node));
// The server renews what it shows of its transactions only when nobody
// asked for 0.1 s: asked more often, it keeps showing what it showed first.
const TRX_STEP = 150;

// The inserts wait for the delete's lock; when it commits, the server
// answers some of them with a deadlock, now and then.
test('inserts with the same unique value while the record holding it is deleted', (t) => oneNode(async (node) => {
  const AT_ONCE = 4, titles = ['A', 'B', 'C', 'D'];
  let met = 0;
  await rounds(t, 10, async (round) => {
    reset(`INSERT INTO photos (id, title, code) VALUES (1, 'old', 'SAME'), (2, 'next', 'SAMF');`);
    const session = holder(node.port);
    session.run('BEGIN; DELETE FROM photos WHERE id=1;');
    for (let i = 0; i < 7 && h.scalar('select count(*) from information_schema.innodb_trx', node) === '0'; i++) await new Promise((r) => setTimeout(r, TRX_STEP));
    // One after the other, a moment apart: a PHP server worker busy with a
    // request takes no other, so that each reaches the server.
    const pages = [];
    for (const title of titles) {
      pages.push(together(insert(title, 'SAME', {})).then(([page]) => page));
      await new Promise((r) => setTimeout(r, 150));
    }
    let waiting = 0;
    for (let i = 0; i < 7 && (waiting = lockWaits(node)) < AT_ONCE; i++) await new Promise((r) => setTimeout(r, TRX_STEP));
    if (waiting === AT_ONCE) met++;
    await session.end('COMMIT;');
    const messages = (await Promise.all(pages)).map((p, i) => message(p, `round ${round}, insert ${i}`));
    const rows = h.query(ALL);
    const what = `round ${round}: ${JSON.stringify({ rows, messages })}`;
    assert.equal(rows.filter((r) => r[2] === 'SAME').length, 1, what);
    const stored = rows.find((r) => r[2] === 'SAME')[1];
    assert.deepEqual(messages, titles.map((title) => (title === stored ? null : refusal('value taken', 'Code'))), what);
  }).finally(() => t.diagnostic(`${met} rounds with all ${AT_ONCE} inserts waiting for the delete`));
  assert.ok(met > 0, 'the inserts met the delete at least once');
}));

test('an update with a file racing the delete of its record leaves no file behind', async (t) => {
  const outcome = {};
  await rounds(t, 20, async (round) => {
    reset(`INSERT INTO photos (id, title, code, picture, scan) VALUES (1, 'old', 'C1', 'p.png', 's.png');`);
    fs.writeFileSync(path.join(folder(), 'p.png'), 'old picture');
    fs.writeFileSync(path.join(folder(), 's.png'), 'old scan');
    const [deleted, updated] = await together([{ delete_x: '1', SelectedID: '1' }, {}],
      update(1, 'new', 'C1', { picture: { name: 'x.png', bytes: 'new picture' }, scan: { name: 's.png', bytes: 'new scan' } }));
    const messages = [message(deleted, `round ${round}, delete`), message(updated, `round ${round}, update`)];
    const what = `round ${round}: ${JSON.stringify({ rows: h.query(ALL), files: folderState(), messages })}`;
    assert.deepEqual(h.query(ALL), [], what);
    assert.deepEqual(folderState(), {}, `${what}: the record's files and the update's are gone`);
    assert.equal(messages[0], null, what);
    // stored before the delete, or refused after it
    assert.ok(messages[1] === null || messages[1] === refusal('record gone'), what);
    const k = messages[1] === null ? 'update first' : 'update refused';
    outcome[k] = (outcome[k] || 0) + 1;
  }).finally(() => t.diagnostic(JSON.stringify(outcome)));
});

// ---------------------------------------------------------------- as a user meets it

test('an insert that keeps its file\'s name shows the record it stored, on the list page and where RedirectAfterInsert sends it', async () => {
  reset(`INSERT INTO photos (id, title, code) VALUES (1, 'Bridge', 'B1'); INSERT INTO albums (id, title) VALUES (1, 'Winter');`);
  const { page } = b;
  await page.goto(h.url('photos_view.php'));
  await page.fill('input[name=title]', 'Harbour');
  await page.fill('input[name=code]', 'H1');
  await page.setInputFiles('input[type=file][name=scan]', { name: 'harbour.png', mimeType: 'image/png', buffer: h.png() });
  await Promise.all([page.waitForURL(/SelectedID=/), page.click('input[name=insert]')]);
  await page.waitForLoadState('load');
  await h.assertNoSqlError(page, 'inserting with a kept name');
  const id = h.scalar("select id from photos where title='Harbour'");
  assert.notEqual(id, undefined, 'the record was stored');
  assert.match(page.url(), new RegExp(`photos_view\\.php\\?.*SelectedID=${id}(&|$)`));
  assert.equal(await h.formValue(page, 'title'), 'Harbour', 'the new record is selected');
  assert.equal(await h.formValue(page, 'code'), 'H1');

  await page.goto(h.url('albums_view.php'));
  await page.fill('input[name=title]', 'Summer');
  await page.setInputFiles('input[type=file][name=cover]', { name: 'summer.png', mimeType: 'image/png', buffer: h.png() });
  await Promise.all([page.waitForURL(/albums_view\.php\?SelectedID=/), page.click('input[name=insert]')]);
  await page.waitForLoadState('load');
  await h.assertNoSqlError(page, 'inserting with a kept name and a redirect');
  const album = h.scalar("select id from albums where title='Summer'");
  assert.notEqual(album, undefined, 'the album was stored');
  assert.equal(page.url(), h.url(`albums_view.php?SelectedID=${album}`));
  assert.equal(await h.formValue(page, 'title'), 'Summer', 'the address selects the new record');
  await h.screenshot(page, 'concurrency-kept-name-insert');
});

// ---------------------------------------------------------------- the stale form, as a user meets it

test('a form whose record was deleted in another tab is refused on save; saving unchanged values still works', async () => {
  reset(`INSERT INTO photos (id, title, code, picture) VALUES (1, 'Harbour', 'H1', 'h.png'), (2, 'Bridge', 'B1', NULL);`);
  fs.writeFileSync(path.join(folder(), 'h.png'), 'harbour');
  const first = b.page;
  const second = await b.context.newPage();
  try {
    for (const p of [first, second]) {
      await p.goto(h.url('photos_view.php'));
      await h.selectRow(p, 1);
    }
    // The first tab saves the record as it is: stored, though nothing changes.
    await h.submit(first, () => first.click('input[name=update]'));
    await h.assertNoSqlError(first, 'saving unchanged values');
    assert.deepEqual(await first.locator('div.Error').allInnerTexts(), [], 'no message for unchanged values');
    assert.equal(await h.formValue(first, 'title'), 'Harbour');
    // ... and deletes it.
    await h.submit(first, () => first.click('input[name=delete]'));
    assert.deepEqual(h.query(ALL), [['2', 'Bridge', 'B1', null, null]]);
    const filesAfterDelete = folderState();
    assert.deepEqual(filesAfterDelete, {});

    // The second tab still shows the record's form: its save is refused.
    await second.fill('input[name=title]', 'Harbour at night');
    await second.setInputFiles('input[type=file][name=picture]', { name: 'night.png', mimeType: 'image/png', buffer: h.png() });
    await second.setInputFiles('input[type=file][name=scan]', { name: 'night-scan.png', mimeType: 'image/png', buffer: h.png() });
    await h.submit(second, () => second.click('input[name=update]'));
    await h.assertNoSqlError(second, 'saving a deleted record');
    assert.deepEqual((await second.locator('div.Error').allInnerTexts()).map(h.norm), [h.norm(refusal('record gone'))]);
    await h.screenshot(second, 'concurrency-record-gone');
    assert.deepEqual(h.query(ALL), [['2', 'Bridge', 'B1', null, null]], 'nothing stored');
    assert.deepEqual(folderState(), filesAfterDelete, 'the upload folder as it was');
  } finally {
    await second.close();
  }
});
