'use strict';
// A go-between for the database server's protocol, placed between the
// application and the server, so that a test can lose a request's
// connection at the very moment it wants: before a statement reaches the
// server, or after the server stored it and before its answer reaches PHP;
// on both sides, or on the application's side only, as a network cut
// does, the server keeping its side. It can also answer a statement with
// an error of the server's, and keep the server away for a while.
// Everything else passes through unchanged (no TLS, no compression: PHP
// asks for neither).
//
//   const proxy = await DbProxy.start({ host, port })   listens on proxy.port
//   DbProxy.start({ host, port, askPort: true })
//                                     the target is a balancer: once a
//                                     connection has logged in, the
//                                     go-between asks the server it reached
//                                     for its port (a statement whose answer
//                                     the client never sees), which its
//                                     Helds then give
//   proxy.holdStatement(/^update /)   the next statement that matches stays
//                                     here; gives a Held once one arrives
//   proxy.holdAnswer(/^update /)      the next statement that matches goes
//                                     on, its answer stays here
//   proxy.seen(/^update /)            resolves once the next statement that
//                                     matches has gone on, unheld
//   proxy.refuseStatement(/^commit/, { errno, message, state, instead })
//                                     the next statement that matches gets
//                                     the server's error (errno, message,
//                                     SQL state HY000 unless given) and
//                                     never reaches the server; instead, a
//                                     statement sent in its place, whose
//                                     answer the client never sees (a
//                                     refused commit undoes its
//                                     transaction: 'rollback'); resolves
//                                     once the error was sent
//   proxy.route(port, ...)            the next new connections, one each,
//                                     reach these ports of the target's
//                                     host instead of the target: a chosen
//                                     node of a cluster, past its balancer
//   proxy.pin(port) / proxy.pin(null) every new connection past the routes
//                                     reaches this port / the target again
//   proxy.down() / proxy.up()         listens no more / again on its port,
//                                     as a stopped and a started server do
//   proxy.away(ms)                    down() at once, up() after ms: the
//                                     server cannot be reached meanwhile,
//                                     connections made before stay;
//                                     resolves once it listens again
//   proxy.stop()
//
// A Held has the server's thread id of its connection (threadId, for KILL),
// the port its connection reached (port: the node's, where it was routed),
// the statement (sql), answered (for holdAnswer: resolves once the whole
// answer is here, or the server closed the connection), serverGone
// (resolves once the server closed its side), and
//   release()             sends on what it holds, then goes on as before;
//                         when the server closed its side meanwhile, the
//                         connection then ends, as a lost one does
//   release({ close })    the same, then the connection ends
//   release({ cut })      the same, then only the client's side ends, as
//                         cut() has it: a held answer reaches the client
//                         first, a held statement the server, which runs
//                         it and keeps its side
//   lose()                both sides end, nothing held is sent on
//   cut()                 only the client's side ends, nothing held is
//                         sent on and nothing more passes either way; the
//                         server's side stays open and silent, with all
//                         that the connection holds there, until the server
//                         ends it (a KILL) or lose() or stop() does
const net = require('node:net');

const COM_QUERY = 0x03;
const CLIENT_DEPRECATE_EOF = 1 << 24;

// A statement as the client sends it, the first packet of a command.
function queryPacket(sql) {
  const query = Buffer.concat([Buffer.from([COM_QUERY]), Buffer.from(sql, 'latin1')]);
  const head = Buffer.alloc(4);
  head.writeUIntLE(query.length, 0, 3);
  return Buffer.concat([head, query]);
}

// Splits a stream into the protocol's packets: 3 bytes of length (little
// endian), 1 of sequence number, the payload.
class Packets {
  constructor() { this.buffer = Buffer.alloc(0); }

  push(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    const out = [];
    while (this.buffer.length >= 4) {
      const length = this.buffer.readUIntLE(0, 3);
      if (this.buffer.length < 4 + length) break;
      out.push({ seq: this.buffer[3], payload: this.buffer.subarray(4, 4 + length), raw: this.buffer.subarray(0, 4 + length) });
      this.buffer = this.buffer.subarray(4 + length);
    }
    return out;
  }
}

// Whether the server's answer to a statement is whole: one OK or error
// packet, or a result set (column count, columns, rows) to its end.
class Answer {
  constructor(deprecateEof) {
    this.deprecateEof = deprecateEof;
    this.phase = 'first';
    this.done = false;
  }

  add(payload) {
    const head = payload[0];
    if (this.phase === 'first') {
      if (head === 0x00 || head === 0xff || (head === 0xfe && payload.length < 9)) this.done = true;
      else {
        this.columns = head < 0xfb ? head : head === 0xfc ? payload.readUInt16LE(1) : payload.readUIntLE(1, 3);
        this.phase = 'columns';
      }
    } else if (this.phase === 'columns') {
      if (this.columns > 0) {
        this.columns--;
        if (this.columns === 0 && this.deprecateEof) this.phase = 'rows';
      } else if (head === 0xfe) {
        this.phase = 'rows';
      }
    } else if (head === 0xfe || head === 0xff) {
      this.done = true;
    }
    return this.done;
  }
}

class Link {
  constructor(proxy, client) {
    this.proxy = proxy;
    this.client = client;
    this.port = proxy.routes.shift() ?? proxy.pinned ?? proxy.target.port;
    this.server = net.connect({ host: proxy.target.host, port: this.port });
    this.fromClient = new Packets();
    this.fromServer = new Packets();
    this.threadId = null;
    this.deprecateEof = false;
    this.heldStatement = null;
    this.answer = null;
    this.heldAnswer = [];
    this.serverGone = false;
    this.greeted = false;
    this.loggedIn = false;
    this.asking = null;
    this.ended = false;
    this.cutOff = false;
    this.refused = null;
    this.onServerGone = [];
    client.on('data', (c) => this.clientData(c));
    this.server.on('data', (c) => this.serverData(c));
    client.on('error', () => {});
    this.server.on('error', () => {});
    client.on('close', () => { if (!this.cutOff) this.end(); });
    this.server.on('close', () => this.serverClosed());
  }

  clientData(chunk) {
    if (this.cutOff) return;
    for (const p of this.fromClient.push(chunk)) {
      // the client's greeting answer names what it can do
      if (!this.greeted && p.seq === 1 && p.payload.length >= 4) {
        this.greeted = true;
        this.deprecateEof = (p.payload.readUInt32LE(0) & CLIENT_DEPRECATE_EOF) !== 0;
      }
      if (this.heldStatement) {
        this.heldStatement.packets.push(p.raw);
        continue;
      }
      if (p.seq === 0 && p.payload[0] === COM_QUERY) {
        const sql = p.payload.subarray(1).toString('latin1');
        const rule = this.proxy.take(sql);
        if (rule) {
          if (rule.kind === 'seen') {
            rule.resolve(sql);
            if (!this.serverGone) this.server.write(p.raw);
            continue;
          }
          if (rule.kind === 'refuse') {
            this.refuse(rule, sql);
            continue;
          }
          const held = new Held(this, sql, rule.kind);
          if (rule.kind === 'statement') {
            this.heldStatement = { held, packets: [p.raw] };
          } else {
            this.answer = { held, reading: new Answer(this.deprecateEof) };
            this.server.write(p.raw);
          }
          rule.resolve(held);
          continue;
        }
      }
      if (!this.serverGone) this.server.write(p.raw);
    }
  }

  serverData(chunk) {
    if (this.cutOff) return;
    for (const p of this.fromServer.push(chunk)) {
      if (this.threadId === null) {
        // the greeting: protocol version, the server's version up to a NUL,
        // then the connection's thread id
        const nul = p.payload.indexOf(0, 1);
        this.threadId = p.payload.readUInt32LE(nul + 1);
      } else if (!this.loggedIn && p.payload[0] === 0x00) {
        // the first OK is the login's: the server is asked before the
        // client can send anything, so that the answer comes first
        this.loggedIn = true;
        if (this.proxy.target.askPort) {
          this.asking = { reading: new Answer(this.deprecateEof) };
          this.server.write(queryPacket('select @@port'));
        }
      } else if (this.asking) {
        // the one row's one value, a text shorter than 251 bytes
        if (this.asking.reading.phase === 'rows' && p.payload[0] < 0xfb) this.port = Number(p.payload.subarray(1, 1 + p.payload[0]).toString('latin1'));
        if (this.asking.reading.add(p.payload)) this.asking = null;
        continue;
      }
      if (this.refused) {
        // the answer to the statement sent in place of the refused one is
        // read to its end; the client gets the error then
        if (this.refused.reading.add(p.payload)) this.refusedNow();
        continue;
      }
      if (this.answer) {
        if (!this.answer.reading.done) {
          this.heldAnswer.push(p.raw);
          if (this.answer.reading.add(p.payload)) this.answer.held.answeredNow();
        }
        // what the server sends past the answer (the notice of a killed
        // connection) never reaches the client: it waits for no packet
        continue;
      }
      this.client.write(p.raw);
    }
  }

  serverClosed() {
    this.serverGone = true;
    for (const f of this.onServerGone.splice(0)) f();
    if (this.refused) this.refusedNow();
    if (this.answer) this.answer.held.answeredNow();
    if (!this.heldStatement && !this.answer) this.end();
  }

  // sends on what the Held holds
  release(close, cut) {
    if (this.heldStatement) {
      const { packets } = this.heldStatement;
      this.heldStatement = null;
      if (!this.serverGone) for (const raw of packets) this.server.write(raw);
    } else if (this.answer) {
      this.answer = null;
      for (const raw of this.heldAnswer.splice(0)) this.client.write(raw);
    }
    if (cut && !this.serverGone) this.cut();
    else if (close || this.serverGone) this.end();
  }

  // The connection ends on both sides: the client reads to its end what it
  // was sent, then finds it closed.
  end() {
    if (this.ended) return;
    this.ended = true;
    this.client.end();
    this.server.destroy();
    this.proxy.links.delete(this);
  }

  lose() {
    this.heldStatement = null;
    this.answer = null;
    this.heldAnswer = [];
    this.end();
  }

  // The client's side ends as a cut network ends it; the server hears
  // nothing of it and keeps the connection, with its transaction and its
  // locks, until it is ended there or the server closes it.
  cut() {
    this.cutOff = true;
    this.heldStatement = null;
    this.answer = null;
    this.heldAnswer = [];
    this.client.end();
  }

  // The server's error packet for a statement (sequence number 1, the
  // first of its answer): 0xff, the error number, '#' and the SQL state,
  // the message. The statement given instead goes to the server first.
  refuse(rule, sql) {
    const { errno, message, state = 'HY000', instead } = rule.options;
    const payload = Buffer.concat([Buffer.from([0xff, errno & 0xff, errno >> 8]), Buffer.from(`#${state}`, 'latin1'), Buffer.from(message, 'latin1')]);
    const head = Buffer.alloc(4);
    head.writeUIntLE(payload.length, 0, 3);
    head[3] = 1;
    this.refused = { packet: Buffer.concat([head, payload]), resolve: () => rule.resolve(sql), reading: new Answer(this.deprecateEof) };
    if (!instead || this.serverGone) {
      this.refusedNow();
      return;
    }
    this.server.write(queryPacket(instead));
  }

  refusedNow() {
    const { packet, resolve } = this.refused;
    this.refused = null;
    this.client.write(packet);
    resolve();
    if (this.serverGone) this.end();
  }
}

class Held {
  constructor(link, sql, kind) {
    this.link = link;
    this.sql = sql;
    this.kind = kind;
    this.threadId = link.threadId;
    this.answered = new Promise((resolve) => { this.answeredNow = resolve; });
    this.serverGone = new Promise((resolve) => {
      if (link.serverGone) resolve();
      else link.onServerGone.push(resolve);
    });
  }

  // the port of the server the connection reached
  get port() { return this.link.port; }

  release({ close = false, cut = false } = {}) { this.link.release(close, cut); }

  lose() { this.link.lose(); }

  cut() { this.link.cut(); }
}

class DbProxy {
  static async start(target) {
    const p = new DbProxy(target);
    await p.up();
    return p;
  }

  constructor(target) {
    this.target = target;
    this.rules = [];
    this.routes = [];
    this.pinned = null;
    this.links = new Set();
    this.port = 0;
    this.listener = null;
  }

  // The first rule whose pattern the statement matches, taken: each holds
  // one statement.
  take(sql) {
    const i = this.rules.findIndex((r) => r.pattern.test(sql));
    return i < 0 ? null : this.rules.splice(i, 1)[0];
  }

  hold(kind, pattern, options = {}) {
    return new Promise((resolve) => this.rules.push({ kind, pattern, resolve, options }));
  }

  holdStatement(pattern) { return this.hold('statement', pattern); }

  holdAnswer(pattern) { return this.hold('answer', pattern); }

  // Resolves once a statement that matches has gone on to the server.
  seen(pattern) { return this.hold('seen', pattern); }

  // Answers the next statement that matches with the server's error.
  refuseStatement(pattern, options) { return this.hold('refuse', pattern, options); }

  route(...ports) { this.routes.push(...ports.map(Number)); }

  pin(port) { this.pinned = port === null ? null : Number(port); }

  // Rules that met no statement, and routes that met no connection, are
  // dropped: a test starts with none.
  forget() {
    this.rules = [];
    this.routes = [];
  }

  up() {
    return new Promise((resolve, reject) => {
      this.listener = net.createServer((client) => this.links.add(new Link(this, client)));
      this.listener.on('error', reject);
      this.listener.listen(this.port, '127.0.0.1', () => {
        this.port = this.listener.address().port;
        resolve();
      });
    });
  }

  // Connections already made stay as they are: the server ends them. The
  // port is free at once (close() waits for those connections only to
  // report).
  down() {
    if (this.listener) this.listener.close();
    this.listener = null;
  }

  // Resolves once the port listens again, ms after it closed.
  async away(ms) {
    this.down();
    await new Promise((resolve) => setTimeout(resolve, ms));
    await this.up();
  }

  stop() {
    for (const link of [...this.links]) link.lose();
    this.down();
  }
}

module.exports = { DbProxy };
