// The host under Node: piped answers on standard input, the output on
// standard output, no terminal and no sound. The page brings its own host.
if (!Module.host && typeof process === 'object' && process.versions &&
    process.versions.node) {
  Module.host = (() => {
    const fs = require('fs');
    // The errno values that the C library knows a failed write by.
    const errnos = { EBADF: 8, EIO: 29, EISDIR: 31, ENOSPC: 51, EPIPE: 64 };
    const pause = new Int32Array(new SharedArrayBuffer(4));
    // A descriptor left non-blocking by whoever started us is waited on.
    const again = (e) => {
      if (e.code !== 'EAGAIN') return false;
      Atomics.wait(pause, 0, 0, 10);
      return true;
    };
    let ended = false;
    let failure = 0;  // the errno of a read that failed
    return {
      tty: false,
      read(cap) {
        const b = new Uint8Array(cap);
        while (!ended) {
          try {
            const n = fs.readSync(0, b, 0, cap, null);
            if (n > 0) return b.subarray(0, n);
            ended = true;
          } catch (e) {
            if (!again(e)) {  // an input that cannot be read
              ended = true;
              failure = errnos[e.code] || errnos.EIO;
            }
          }
        }
        return b.subarray(0, 0);
      },
      error() { return failure; },
      key() { return 13; },
      waiting() { return false; },
      write(fd, bytes) {
        for (let off = 0; off < bytes.length;) {
          try {
            off += fs.writeSync(fd, bytes, off, bytes.length - off);
          } catch (e) {
            if (!again(e)) return errnos[e.code] || errnos.EIO;
          }
        }
        return 0;
      },
      tone() {},
    };
  })();
}

// A run that suspended for input finishes in a later event, where the
// runtime no longer sees what main returned: the end of the suspended call
// brings it, and the program then exits with it as a native one would
// (Module.onExit hears of it).
Module.postRun = [function () {
  if (!Asyncify.currData) return;
  Asyncify.whenDone().then(function (status) {
    try {
      exit(status);
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;
    }
  });
}];

// The WebAssembly beside this file: under Node read from the disk, as the
// runtime's own loader would fetch it and Node's fetch takes no file path;
// in the page, each run starts from what web/load.js compiled once.
if (typeof process === 'object' && process.versions && process.versions.node) {
  Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'sinebar.wasm'));
} else if (globalThis.sinebarwasm) {
  Module.instantiateWasm = (imports, done) => {
    globalThis.sinebarwasm
        .then((module) => WebAssembly.instantiate(module, imports)
            .then((instance) => done(instance, module)))
        .catch((e) => console.error('sinebar.wasm could not be loaded:', e));
    return {};
  };
}
