// Where a browser or driver the tests start is: the one an environment
// variable names, else the first of its usual names on PATH.
'use strict';

const { execFileSync } = require('child_process');

function installed(env, names, missing = `no ${names[0]} on PATH; ${env} may name one`) {
  if (process.env[env]) return process.env[env];
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`])
        .toString()
        .trim();
    } catch {
      // not this one
    }
  }
  throw new Error(missing);
}

module.exports = { installed };
