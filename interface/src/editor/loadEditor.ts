// Loads the editor component once, in the background, for every pane.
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
