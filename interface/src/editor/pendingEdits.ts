// A huge text leaves the editor a moment after its last key (copying it out on every
// key would stall typing). An action that starts within that moment — a shortcut
// pressed in the editor, a native menu command — asks for it first, so it works on
// the text the user sees.
const flushers = new Set<() => void>();

/** Registers a pane's way to deliver its pending change at once; returns the removal. */
export function onFlushPendingEdits(flush: () => void): () => void {
  flushers.add(flush);
  return () => {
    flushers.delete(flush);
  };
}

export function flushPendingEdits(): void {
  for (const flush of flushers) flush();
}
