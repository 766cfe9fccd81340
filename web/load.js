// The program and the terminal load once the first screen of the HTML has
// been painted: what the page shows first waits for nothing but the HTML
// and the style. They still run in this order, each once loaded.
'use strict';
document.addEventListener('DOMContentLoaded', () => {
  requestAnimationFrame(() => setTimeout(() => {
    for (const src of ['sinebar.js', 'page.js']) {
      const script = document.createElement('script');
      script.src = src;
      script.async = false;
      document.head.append(script);
    }
  }));
});
