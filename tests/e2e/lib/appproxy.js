'use strict';
// The application reaches the suite's database server through a go-between
// (dbproxy.js) for the whole test file: its connection data point there
// from the first test on, after the shared set-up, which writes config.php
// (node runs the hooks of a file's top level in no order that this could
// rely on); config.php, as its set-up wrote it, is put back afterwards.
// Each test starts with no rule and no route. Through a balancer, its
// Helds give the node they reached (askPort).
//
//   const { proxy, connectThrough } = appThroughProxy();
//   connectThrough(port)     the application's connection data point at
//                            another go-between or server on port
//   onOneNode(proxy, run)    see below
const fs = require('node:fs');
const path = require('node:path');
const { beforeEach, after } = require('node:test');
const h = require('./harness');
const { DbProxy } = require('./dbproxy');

function appThroughProxy() {
  const proxy = new DbProxy({ host: h.cfg.db.host, port: Number(h.cfg.db.port), askPort: h.cfg.db.nodes.length > 0 });
  const configFile = path.join(h.cfg.app, 'config.php');
  let configText;
  function connectThrough(port) {
    const text = configText.replace(/\$dbServer="[^"]*";/, `$dbServer="127.0.0.1:${port}";`);
    h.assert.notEqual(text, configText, 'config.php names the server');
    fs.writeFileSync(configFile, text);
  }
  beforeEach(async () => {
    if (configText === undefined) {
      configText = fs.readFileSync(configFile, 'latin1');
      await proxy.up();
      connectThrough(proxy.port);
    }
    proxy.forget();
  });
  after(() => {
    if (configText !== undefined) fs.writeFileSync(configFile, configText);
    proxy.stop();
  });
  return { proxy, connectThrough };
}

// Through a balancer over a cluster (run.sh --cluster), another client's
// lock or open transaction is its node's own: a request on another node
// does not wait for it, and the cluster settles the two at commit, as
// cluster.test.js judges. A case built on such a wait runs the application
// (through proxy) and that client on node 1: run gets where they meet,
// as h.query() takes it, with the port for that client (none: the suite's
// one server).
async function onOneNode(proxy, run) {
  const port = h.cfg.db.nodes[0];
  if (!port) return run({});
  proxy.pin(port);
  try {
    return await run({ port, sync: false });
  } finally {
    proxy.pin(null);
  }
}

module.exports = { appThroughProxy, onOneNode };
