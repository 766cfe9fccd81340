// The program and the terminal load once the first screen of the HTML has
// been painted: what the page shows first waits for nothing but the HTML
// and the style. They still run in this order, each once loaded, and the
// program's WebAssembly compiles meanwhile, for each run to start from
// (web/pre.js).
'use strict';
function compile() {
  const fetched = () =>
    fetch('sinebar.wasm').then((r) => {
      if (!r.ok) throw new Error(`sinebar.wasm: ${r.status}`);
      return r;
    });
  // Compiled as it arrives; from the whole file where a server does not
  // call it application/wasm.
  return WebAssembly.compileStreaming(fetched()).catch(() =>
    fetched()
      .then((r) => r.arrayBuffer())
      .then(WebAssembly.compile),
  );
}
document.addEventListener('DOMContentLoaded', () => {
  requestAnimationFrame(() =>
    setTimeout(() => {
      window.sinebarwasm = compile();
      for (const src of ['sinebar.js', 'page.js']) {
        const script = document.createElement('script');
        script.src = src;
        script.async = false;
        document.head.append(script);
      }
    }),
  );
});
