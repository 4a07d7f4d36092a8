// What the navigation bar does with the host events of the native menu.
import type { HostEventPayload } from '../bridge/DesktopBridge';
import { VIEW_TAB_SESSION_KEY, type KeyValueStore } from './stores';
import { WORKSPACE_ROUTE } from './routes';

export const NAVIGATE_EVENT = 'quillon://navigate';
export const VIEW_TAB_EVENT = 'quillon://view-tab';

/** The route a "quillon://navigate" payload asks for, or null when it is to be ignored. */
export function navigateTarget(payload: HostEventPayload): string | null {
  return typeof payload === 'string' && payload.startsWith('/') ? payload : null;
}

/**
 * A view-tab request seen by the navigation bar. On the workspace the screen handles
 * the event itself; elsewhere the request is parked for the workspace's start-up and
 * the answer is the route to go to.
 */
export function parkViewTabRequest(
  currentRoute: string,
  payload: HostEventPayload,
  session: KeyValueStore,
): string | null {
  if (currentRoute === WORKSPACE_ROUTE || currentRoute === '') return null;
  if (typeof payload !== 'string') return null;
  session.set(VIEW_TAB_SESSION_KEY, payload);
  return WORKSPACE_ROUTE;
}
