// Loads the editor component once, in the background, for every pane.
import { useEffect, useState } from 'react';

type EditorModule = typeof import('./monacoSetup');

let loading: Promise<EditorModule> | null = null;
let loaded: EditorModule | null = null;

export function loadEditor(): Promise<EditorModule> {
  if (!loading) {
    loading = import('./monacoSetup').then((module) => {
      loaded = module;
      return module;
    });
    // A failed load leaves the plain field in place; a later pane may try again.
    loading.catch(() => {
      loading = null;
    });
  }
  return loading;
}

export function loadedEditor(): EditorModule | null {
  return loaded;
}

/**
 * Whether the editor component is in place; asks for it while `wanted`. A failed load
 * goes to `onFailure` (the pane keeps its plain field).
 */
export function useEditorLoaded(wanted = true, onFailure?: (error: unknown) => void): boolean {
  const [ready, setReady] = useState(() => loaded !== null);
  useEffect(() => {
    if (ready || !wanted) return undefined;
    let alive = true;
    loadEditor()
      .then(() => alive && setReady(true))
      .catch((error: unknown) => alive && onFailure?.(error));
    return () => {
      alive = false;
    };
    // The failure callback is read when the load ends, not a reason to load again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready, wanted]);
  return ready;
}
