// The channel the desktop host injects into the page before any of our scripts run.
// Outside the desktop window (a browser, the unit tests) it is absent.

export type HostEventPayload = string | null;

export interface HostChannel {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: HostEventPayload) => void): () => void;
}

declare global {
  interface Window {
    __QUILLON_HOST__?: HostChannel;
  }
}

export function hostChannel(): HostChannel | null {
  if (typeof window === 'undefined') return null;
  const host = window.__QUILLON_HOST__;
  if (!host || typeof host.invoke !== 'function' || typeof host.listen !== 'function') return null;
  return host;
}

// Callers receive failures as the plain text the host gave, whatever shape the rejection took.
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error && typeof error === 'object' && 'message' in error) {
    const message = (error as { message: unknown }).message;
    if (typeof message === 'string') return message;
  }
  if (error === undefined || error === null) return 'Unknown error';
  return String(error);
}
