import { useEffect, useRef, type DependencyList } from 'react';
import { isDesktopHost, subscribe, type HostEventHandler } from './DesktopBridge';

/**
 * Subscribes to a host event for as long as the component is shown (and again when
 * `deps` change). Does nothing outside the desktop host.
 */
export function useHostEvent(event: string, handler: HostEventHandler, deps: DependencyList = []): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    if (!isDesktopHost()) return undefined;
    return subscribe(event, (payload) => latest.current(payload));
  }, [event, ...deps]);
}
