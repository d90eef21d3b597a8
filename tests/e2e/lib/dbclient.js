'use strict';
// A small client of the database server's protocol, for tests that need
// what the command-line client does not give them: the server's id of a
// connection before any statement (its greeting tells it), many
// connections opened and closed quickly, and a session that stays open
// with its transaction while the test goes on. Text results only, the
// server's own password method (mysql_native_password).
//
//   const c = await DbClient.connect({ host, port, user, pass, db })
//   c.threadId                      the server's id of the connection
//   await c.query(sql)              rows as arrays of texts (null for NULL),
//                                   [] for a statement without rows; an
//                                   error of the server's is thrown with its
//                                   errno
//   c.close()                       ends it as a client that quits does
//   c.closed                        resolves once the server closed its side
const net = require('node:net');
const crypto = require('node:crypto');

const CLIENT_LONG_PASSWORD = 1;
const CLIENT_CONNECT_WITH_DB = 8;
const CLIENT_PROTOCOL_41 = 0x200;
const CLIENT_TRANSACTIONS = 0x2000;
const CLIENT_SECURE_CONNECTION = 0x8000;
const CLIENT_PLUGIN_AUTH = 0x80000;

const sha1 = (...parts) => { const h = crypto.createHash('sha1'); for (const p of parts) h.update(p); return h.digest(); };

// mysql_native_password: SHA1(password) XOR SHA1(salt + SHA1(SHA1(password)))
function scramble(password, salt) {
  if (password === '') return Buffer.alloc(0);
  const one = sha1(Buffer.from(password, 'utf8'));
  const two = sha1(salt, sha1(one));
  return Buffer.from(one.map((b, i) => b ^ two[i]));
}

// A length-encoded integer at offset: [value, next offset]; null for NULL
function lenenc(buf, at) {
  const first = buf[at];
  if (first < 0xfb) return [first, at + 1];
  if (first === 0xfb) return [null, at + 1];
  if (first === 0xfc) return [buf.readUInt16LE(at + 1), at + 3];
  if (first === 0xfd) return [buf.readUIntLE(at + 1, 3), at + 4];
  return [Number(buf.readBigUInt64LE(at + 1)), at + 9];
}

class ServerError extends Error {
  constructor(payload) {
    const errno = payload.readUInt16LE(1);
    const text = payload.subarray(payload[3] === 0x23 ? 9 : 3).toString('utf8');
    super(`${errno}: ${text}`);
    this.errno = errno;
  }
}

class DbClient {
  static connect(options) {
    return new Promise((resolve, reject) => {
      const c = new DbClient(options, resolve, reject);
      c.socket.on('error', (e) => c.fail(e));
    });
  }

  constructor({ host = '127.0.0.1', port, user, pass = '', db }, resolve, reject) {
    this.options = { user, pass, db };
    this.buffer = Buffer.alloc(0);
    this.waiting = [];
    this.packets = [];
    this.ready = { resolve, reject };
    this.socket = net.connect({ host, port: Number(port) });
    this.socket.on('data', (chunk) => this.data(chunk));
    this.closed = new Promise((done) => this.socket.on('close', done));
    this.socket.on('close', () => this.fail(new Error('the server closed the connection')));
    this.handshake().catch((e) => this.fail(e));
  }

  fail(error) {
    this.error = this.error || error;
    if (this.ready) { this.ready.reject(error); this.ready = null; }
    for (const w of this.waiting.splice(0)) w.reject(error);
  }

  data(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    while (this.buffer.length >= 4) {
      const length = this.buffer.readUIntLE(0, 3);
      if (this.buffer.length < 4 + length) break;
      const packet = { seq: this.buffer[3], payload: this.buffer.subarray(4, 4 + length) };
      this.buffer = this.buffer.subarray(4 + length);
      const w = this.waiting.shift();
      if (w) w.resolve(packet);
      else this.packets.push(packet);
    }
  }

  next() {
    if (this.packets.length) return Promise.resolve(this.packets.shift());
    if (this.error) return Promise.reject(this.error);
    return new Promise((resolve, reject) => this.waiting.push({ resolve, reject }));
  }

  send(seq, payload) {
    const head = Buffer.alloc(4);
    head.writeUIntLE(payload.length, 0, 3);
    head[3] = seq;
    this.socket.write(Buffer.concat([head, payload]));
  }

  async handshake() {
    const { payload: g, seq } = await this.next();
    if (g[0] === 0xff) throw new ServerError(g);
    // version up to a NUL, thread id, 8 bytes of salt, a filler, capabilities,
    // character set, status, more capabilities, the salt's length, 10
    // reserved bytes, the rest of the salt
    let at = g.indexOf(0, 1) + 1;
    this.threadId = g.readUInt32LE(at);
    at += 4;
    const salt1 = g.subarray(at, at + 8);
    at += 8 + 1 + 2 + 1 + 2 + 2 + 1 + 10;
    const salt2 = g.subarray(at, g.indexOf(0, at));
    const salt = Buffer.concat([salt1, salt2]);
    const { user, pass, db } = this.options;
    const flags = CLIENT_LONG_PASSWORD | CLIENT_PROTOCOL_41 | CLIENT_TRANSACTIONS | CLIENT_SECURE_CONNECTION | CLIENT_PLUGIN_AUTH | (db ? CLIENT_CONNECT_WITH_DB : 0);
    const head = Buffer.alloc(32);
    head.writeUInt32LE(flags, 0);
    head.writeUInt32LE(1 << 24, 4);
    head[8] = 45; // utf8mb4
    const auth = scramble(pass, salt);
    this.send(seq + 1, Buffer.concat([head, Buffer.from(`${user}\0`, 'utf8'), Buffer.from([auth.length]), auth,
      db ? Buffer.from(`${db}\0`, 'utf8') : Buffer.alloc(0), Buffer.from('mysql_native_password\0')]));
    let answer = await this.next();
    if (answer.payload[0] === 0xfe) {
      // the server asks for its method again, with a new salt
      const p = answer.payload;
      const nul = p.indexOf(0, 1);
      const newSalt = p.subarray(nul + 1, p.length - (p[p.length - 1] === 0 ? 1 : 0));
      this.send(answer.seq + 1, scramble(pass, newSalt));
      answer = await this.next();
    }
    if (answer.payload[0] === 0xff) throw new ServerError(answer.payload);
    const { resolve } = this.ready;
    this.ready = null;
    resolve(this);
  }

  async query(sql) {
    const run = async () => {
      this.send(0, Buffer.concat([Buffer.from([0x03]), Buffer.from(sql, 'utf8')]));
      const first = (await this.next()).payload;
      if (first[0] === 0xff) throw new ServerError(first);
      if (first[0] === 0x00) return [];
      const [columns] = lenenc(first, 0);
      for (let i = 0; i < columns; i++) await this.next();
      await this.next(); // the end of the columns
      const rows = [];
      for (;;) {
        const { payload } = await this.next();
        if (payload[0] === 0xff) throw new ServerError(payload);
        if (payload[0] === 0xfe && payload.length < 9) return rows;
        const row = [];
        for (let i = 0, at = 0; i < columns; i++) {
          const [n, from] = lenenc(payload, at);
          row.push(n === null ? null : payload.subarray(from, from + n).toString('utf8'));
          at = n === null ? from : from + n;
        }
        rows.push(row);
      }
    };
    // one statement at a time on the connection
    const result = (this.queue || Promise.resolve()).then(run, run);
    this.queue = result.catch(() => {});
    return result;
  }

  close() {
    if (!this.socket.destroyed) {
      this.send(0, Buffer.from([0x01]));
      this.socket.end();
    }
    return this.closed;
  }
}

module.exports = { DbClient, ServerError };
