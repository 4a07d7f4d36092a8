// Under WebDriver (the end-to-end tests), the bridge, the core client and the
// notifications are reachable from test scripts. This grants nothing a page script
// could not already do through the host channel and the app:// scheme.
import { DesktopBridge } from '../bridge/DesktopBridge';
import { core } from '../bridge/core';
import { workspaceStore } from '../workspace/workspaceStore';
import { notify } from './notify';
import { preferenceStore, sessionStore } from './stores';

declare global {
  interface Window {
    __quillon?: unknown;
  }
}

export function exposeForAutomation(): void {
  if (typeof navigator === 'undefined' || !navigator.webdriver) return;
  Object.defineProperty(window, '__quillon', {
    value: Object.freeze({ DesktopBridge, core, notify, preferenceStore, sessionStore, workspace: workspaceStore }),
    writable: false,
    configurable: false,
  });
}
