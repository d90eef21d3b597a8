'use strict';
// The application of marks.tzx: a table of the user's named request_marks
// beside documents, whose records bring a file that gets a new name and one
// that keeps its own. A request that stores a record with files keeps a
// mark of its own in a table of the application's, and now and then clears
// the marks of days ago: the project's request_marks is the user's all the
// same, and keeps every row, its shape and its pages however many records
// with files are stored. An installation whose application made its old
// table of marks under that name gets the project's table at its next
// set-up; anything else of that name is kept as it is, as setup.php keeps
// any table that exists.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('../lib/harness');
const { storeWithFiles } = require('../lib/races');
const { assert } = h;

const b = h.useBrowser({ seed: false });

const folder = () => path.join(h.cfg.app, h.tr('ImageFolder'));
const appFile = (name) => path.join(h.cfg.app, name);
const MARKS = 'select id, mark, note from request_marks order by id';

// A table's statement as the server shows it, and its columns as setup.php
// makes them from the project's fields.
const created = (table) => h.query(`show create table \`${table}\``)[0][1];
const columns = (table) => Object.fromEntries(h.query(`select column_name, concat_ws(' ', column_type, is_nullable, ifnull(column_default, '-'), column_key, extra) from information_schema.columns where table_schema=database() and table_name=${h.q(table)}`));
const PROJECT_COLUMNS = { id: 'int(11) unsigned NO - PRI auto_increment', mark: 'varchar(60) YES NULL  ', note: 'varchar(60) YES NULL  ' };

// What a user keeps in the project's request_marks: a note of an audit
// and numbers of a series, which sort before any mark, and a value that
// looks like a mark of days ago.
const USER_ROWS = [
  ['1', '2019 audit', 'kept for the auditors'],
  ['2', '00000001', 'first of the series'],
  ['3', `5e0be100${crypto.createHash('md5').update('a serial number').digest('hex')}`, 'looks like a mark'],
];
const userRows = () => `DELETE FROM request_marks; ALTER TABLE request_marks AUTO_INCREMENT=1;
  INSERT INTO request_marks (id, mark, note) VALUES ${USER_ROWS.map((r) => `(${r.map(h.q).join(', ')})`).join(', ')};`;

function clearFolder() {
  fs.mkdirSync(folder(), { recursive: true });
  for (const f of fs.readdirSync(folder())) if (f !== 'blank.gif') fs.unlinkSync(path.join(folder(), f));
}

// Once in a hundred requests that store a record with files the
// application clears its old marks: hundreds of them make that all but
// certain.
const storeDocuments = (count) => storeWithFiles(b.log, 'documents', count);

// The list page of request_marks as a user sees it: no message, the rows
// given, and the footer that counts them; kept as a screenshot by the name
// given.
async function listShows(rows, shot) {
  const { page } = b;
  await page.goto(h.url('request_marks_view.php'));
  await h.screenshot(page, shot);
  await h.assertNoSqlError(page, 'the list of request_marks');
  const l = await h.readList(page);
  assert.deepEqual(l.errors, [], 'no message on the list page');
  assert.deepEqual(l.rows.map((r) => r.slice(0, 3)), rows, 'the list shows the rows of the table');
  if (rows.length) assert.equal(l.footer, h.footerText(1, rows.length, rows.length));
}

// Inserts a record through the form of request_marks: the page goes on to
// the new record, whose key it gives.
async function insertThroughForm(mark, note) {
  const { page } = b;
  await page.goto(h.url('request_marks_view.php'));
  await page.fill('input[name=mark]', mark);
  await page.fill('input[name=note]', note);
  await Promise.all([page.waitForURL(/SelectedID=\d+/), page.click('input[name=insert]')]);
  await page.waitForLoadState('load');
  await h.assertNoSqlError(page, `inserting ${mark}`);
  const id = h.scalar(`select id from request_marks where mark=${h.q(mark)}`);
  assert.ok(id, `${mark} is stored`);
  assert.match(page.url(), new RegExp(`request_marks_view\\.php\\?.*SelectedID=${id}(&|$)`));
  assert.equal(await h.formValue(page, 'mark'), mark, 'the new record is selected');
  return id;
}

// ---------------------------------------------------------------- a fresh set-up

test('records stored with files leave the project\'s request_marks as the user keeps it: every row, its shape, its list page', async (t) => {
  clearFolder();
  h.exec(`DELETE FROM documents; ${userRows()}`);
  assert.deepEqual(columns('request_marks'), PROJECT_COLUMNS, 'setup.php made the project\'s table');
  const shape = created('request_marks');
  await storeDocuments(500);
  const rows = h.query(MARKS);
  const gone = USER_ROWS.filter((r) => !rows.some((x) => x[0] === r[0]));
  t.diagnostic(`${rows.length} rows, ${gone.length} of the user's gone`);
  assert.deepEqual(rows, USER_ROWS, 'the user\'s rows, every one, and nothing else');
  assert.equal(created('request_marks'), shape, 'the table as it was made');
  await listShows(USER_ROWS, 'marks-fresh-list');
});

test('the pages of the project\'s request_marks insert, update and delete its records between records stored with files', async () => {
  const { page } = b;
  clearFolder();
  h.exec(`DELETE FROM documents; ${userRows()}`);
  const id = await insertThroughForm('typed mark', 'by hand');
  assert.equal(id, '4');
  await storeDocuments(10);
  assert.deepEqual(h.query(MARKS), [...USER_ROWS, ['4', 'typed mark', 'by hand']]);

  await page.goto(h.url('request_marks_view.php'));
  await h.selectRow(page, 4);
  await page.fill('input[name=note]', 'changed by hand');
  await h.submit(page, () => page.click('input[name=update]'));
  await h.assertNoSqlError(page, 'the update');
  assert.deepEqual(await page.locator('div.Error').allInnerTexts(), []);
  assert.equal(await h.formValue(page, 'note'), 'changed by hand', 'the record stays selected');
  await storeDocuments(10);
  assert.deepEqual(h.query(MARKS), [...USER_ROWS, ['4', 'typed mark', 'changed by hand']]);

  await h.selectRow(page, 1);
  await h.submit(page, () => page.click('input[name=delete]'));
  await h.assertNoSqlError(page, 'the delete');
  await storeDocuments(10);
  const left = [...USER_ROWS.slice(1), ['4', 'typed mark', 'changed by hand']];
  assert.deepEqual(h.query(MARKS), left);
  await listShows(left, 'marks-pages-list');
});

// ---------------------------------------------------------------- set up again over a table of that name

const connection = () => ({
  dbServer: `${h.cfg.db.host}:${h.cfg.db.port}`,
  dbUsername: h.cfg.db.user,
  dbPassword: h.cfg.db.pass,
  dbDatabase: h.cfg.db.name,
});

// A mark as the application wrote them: the moment in 8 hexadecimal
// digits, then 32 of an MD5 digest, lower case.
const mark = (daysAgo, n) => Math.floor(Date.now() / 1000 - daysAgo * 86400).toString(16).padStart(8, '0')
  + crypto.createHash('md5').update(`request ${n}`).digest('hex');
const OLD_MARKS = 'create table request_marks (mark char(40) character set ascii collate ascii_bin not null primary key) engine=InnoDB';

// What an installation has under the name before the set-up: the table of
// marks the application made, or a table that is not certainly that one.
const installations = [
  { name: 'the application\'s old table of marks', create: OLD_MARKS, rows: [mark(3, 1), mark(1, 2), mark(0, 3)], replaced: true },
  { name: 'the application\'s old table of marks, emptied by its clean-up', create: OLD_MARKS, rows: [], replaced: true },
  { name: 'a table of the old shape with a row that is no mark', create: OLD_MARKS, rows: [mark(3, 1), '2019 audit'], replaced: false },
  { name: 'a table of the old shape with a mark in capitals', create: OLD_MARKS, rows: [mark(3, 1), mark(2, 2).toUpperCase()], replaced: false },
  {
    name: 'marks beside a column of another program',
    create: 'create table request_marks (mark char(40) character set ascii collate ascii_bin not null primary key, owner int) engine=InnoDB',
    rows: [mark(3, 1), mark(0, 2)],
    replaced: false,
  },
  // Of the old shape but for one thing, each with rows that are all marks:
  // the server shows a unique key on a column that may not be empty as the
  // primary key, and compares names without regard to letter case.
  ...[
    ['marks under a unique key instead of the primary key', OLD_MARKS.replace('primary key', 'unique')],
    ['marks in a MyISAM table', OLD_MARKS.replace('InnoDB', 'MyISAM')],
    ['marks in a column spelled Mark', OLD_MARKS.replace('(mark', '(Mark')],
  ].map(([name, create]) => ({ name, create, rows: [mark(3, 1), mark(0, 2)], replaced: false })),
];

for (const c of installations) {
  test(`set up again over ${c.name}: ${c.replaced ? 'the project\'s table takes its place' : 'it keeps its shape and every row'}`, async () => {
    const { page } = b;
    clearFolder();
    h.exec(`DROP TABLE IF EXISTS request_marks, documents; ${c.create};
      ${c.rows.length ? `INSERT INTO request_marks (mark) VALUES ${c.rows.map((r) => `(${h.q(r)})`).join(', ')};` : ''}`);
    const ALL = 'select * from request_marks order by mark';
    const before = { shape: created('request_marks'), rows: h.query(ALL) };
    fs.rmSync(appFile('setup.md5'), { force: true });
    await h.postFrom(page, 'setup.php', connection());
    const body = h.norm(await page.innerText('body'));
    const says = (key, table, count) => h.norm(h.plain(h.tr(key).replace('<TableName>', table).replace('<NumRecords>', count)));
    assert.ok(!body.includes(says('failed')), `no statement failed: ${body}`);
    assert.ok(fs.existsSync(appFile('setup.md5')), `the set-up is completed: ${body}`);
    assert.ok(body.includes(says('creating table', 'documents')), body);
    if (c.replaced) {
      assert.ok(body.includes(says('creating table', 'request_marks')), `the project's request_marks is made: ${body}`);
      assert.deepEqual(columns('request_marks'), PROJECT_COLUMNS, 'the project\'s table');
      await listShows([], `marks-setup-over-${c.rows.length ? 'old-marks' : 'emptied-marks'}`);
      assert.equal(await insertThroughForm('typed mark', 'by hand'), '1');
      await storeDocuments(20);
      assert.deepEqual(h.query(MARKS), [['1', 'typed mark', 'by hand']]);
      await listShows([['1', 'typed mark', 'by hand']], `marks-setup-over-${c.rows.length ? 'old-marks' : 'emptied-marks'}-inserted`);
    } else {
      assert.ok(body.includes(says('table exists', 'request_marks', c.rows.length)), `reported as a table that exists: ${body}`);
      assert.ok(!body.includes(says('creating table', 'request_marks')), body);
      assert.deepEqual({ shape: created('request_marks'), rows: h.query(ALL) }, before, 'kept by the set-up');
      await storeDocuments(20);
      assert.deepEqual({ shape: created('request_marks'), rows: h.query(ALL) }, before, 'kept while records with files are stored');
    }
  });
}
