'use strict';
// The application of concurrency.tzx, whose project has no table named
// request_marks, in a database where another program keeps a table of
// that name. A request that stores a record with files keeps a mark of its
// own in a table of the application's and now and then clears the marks
// of days ago: the other program's table keeps its shape and every row
// however many records are stored, and the records are stored as they are
// without it.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('../lib/harness');
const { storeWithFiles } = require('../lib/races');
const { assert } = h;

const b = h.useBrowser({ seed: false });

const folder = () => path.join(h.cfg.app, h.tr('ImageFolder'));

// The other program's rows: a note of an audit and numbers of a series,
// which sort before any mark, a value that looks like a mark of days ago,
// and one of the moment, whoever wrote it.
const now = Math.floor(Date.now() / 1000).toString(16).padStart(8, '0');
const OTHERS = [
  ['2019 audit', '7'],
  ['00000001', '7'],
  [`5e0be100${crypto.createHash('md5').update('a serial number').digest('hex')}`, '8'],
  [`${now}${crypto.createHash('md5').update('another serial number').digest('hex')}`, null],
];
const ALL = 'select mark, owner from request_marks order by mark';

test('another program\'s request_marks keeps its shape and every row while records with files are stored', async (t) => {
  h.exec('DELETE FROM photos; ALTER TABLE photos AUTO_INCREMENT=1; DELETE FROM albums; DELETE FROM products;');
  fs.mkdirSync(folder(), { recursive: true });
  for (const f of fs.readdirSync(folder())) if (f !== 'blank.gif') fs.unlinkSync(path.join(folder(), f));
  h.exec(`DROP TABLE IF EXISTS request_marks;
    CREATE TABLE request_marks (mark varchar(60) not null, owner int) engine=InnoDB;
    INSERT INTO request_marks (mark, owner) VALUES ${OTHERS.map((r) => `(${r.map(h.q).join(', ')})`).join(', ')};`);
  try {
    const shape = h.query('show create table request_marks')[0][1];
    const before = h.query(ALL);
    assert.deepEqual(before, [...OTHERS].sort((x, y) => (x[0] < y[0] ? -1 : 1)));
    await storeWithFiles(b.log, 'photos', 500);
    const rows = h.query(ALL);
    t.diagnostic(`${rows.length} rows, ${before.filter((r) => !rows.some((x) => x[0] === r[0])).length} of the other program's gone`);
    assert.deepEqual(rows, before, 'every row of the other program\'s, and nothing else');
    assert.equal(h.query('show create table request_marks')[0][1], shape, 'the table as the other program made it');
  } finally {
    h.exec('DROP TABLE IF EXISTS request_marks;');
  }
});
