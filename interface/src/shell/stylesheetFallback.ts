// The window's app:// answers currently reach the page without their Content-Type, and
// with `nosniff` the engine then drops a stylesheet unparsed: the page would draw
// unstyled. A linked stylesheet that arrived empty is fetched again and applied as a
// style element (allowed by the page's policy). Once the answers carry their type, the
// sheets parse and this does nothing.
function applyInline(link: HTMLLinkElement): void {
  fetch(link.href)
    .then((response) => (response.ok ? response.text() : Promise.reject(new Error(String(response.status)))))
    .then((css) => {
      // url() references are relative to the stylesheet, not to the page.
      const base = link.href.slice(0, link.href.lastIndexOf('/') + 1);
      const rebased = css.replace(/url\((['"]?)\.\//g, (_match, quote: string) => `url(${quote}${base}`);
      const style = document.createElement('style');
      style.textContent = rebased;
      link.after(style);
    })
    .catch(() => {});
}

function parsedEmpty(link: HTMLLinkElement): boolean {
  try {
    return !link.sheet || link.sheet.cssRules.length === 0;
  } catch {
    return false;
  }
}

export function ensureStylesheets(): void {
  if (typeof document === 'undefined') return;
  for (const link of Array.from(document.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]'))) {
    const check = () => {
      if (parsedEmpty(link)) applyInline(link);
    };
    if (link.sheet) check();
    else {
      link.addEventListener('load', check, { once: true });
      link.addEventListener('error', () => applyInline(link), { once: true });
    }
  }
}
