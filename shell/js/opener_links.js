// Links that would open a new browsing context (target "_blank", or a Ctrl/Shift click) open in
// the system's default handler instead, for the schemes the opener accepts.
(() => {
  if (!window.skiff) return;
  const schemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0) return;
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link) return;
    const wantsNewContext = link.target === '_blank' || event.ctrlKey || event.shiftKey;
    if (!wantsNewContext || !schemes.has(link.protocol)) return;
    event.preventDefault();
    window.skiff.opener.openUrl(link.href).catch(() => {});
  });
})();
