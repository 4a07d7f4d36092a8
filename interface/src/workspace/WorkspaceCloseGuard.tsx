import { useHostEvent } from '../bridge/useHostEvent';
import { CLOSE_REQUESTED_EVENT, onCloseRequested } from './closeGuard';
import { defaultContext } from './context';

/** Above the router: the workspace's unsaved work is guarded whichever screen is shown. */
export function WorkspaceCloseGuard() {
  useHostEvent(CLOSE_REQUESTED_EVENT, () => void onCloseRequested(defaultContext));
  return null;
}
