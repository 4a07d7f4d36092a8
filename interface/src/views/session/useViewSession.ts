// One session per mounted view: made when the view mounts, its model closed when the
// view goes, and closed at once when the page itself goes away (a reload), since the
// session's queue would never get to it then.
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { SessionSnapshot } from './viewSession';

const noSubscription = () => () => {};

/** What the hook needs of a session (every `ViewSession` is one). */
export interface MountedSession<S> {
  subscribe(listener: () => void): () => void;
  snapshot(): S;
  closeNow(): void;
  dispose(): void;
}

export function useViewSession<S extends SessionSnapshot, T extends MountedSession<S>>(
  create: () => T,
  empty: S,
  deps: readonly unknown[],
): [T | null, S] {
  const [session, setSession] = useState<T | null>(null);
  useEffect(() => {
    const next = create();
    setSession(next);
    const onPageHide = () => next.closeNow();
    window.addEventListener('pagehide', onPageHide);
    return () => {
      window.removeEventListener('pagehide', onPageHide);
      next.dispose();
    };
    // The session is made again only when what it talks to changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
  const snapshot = useSyncExternalStore(session ? session.subscribe : noSubscription, session ? session.snapshot : () => empty);
  return [session, snapshot];
}
