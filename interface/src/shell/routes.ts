// The screens of the interface, each a route of the hash router.

export interface ScreenRoute {
  path: string;
  /** Stable name used in element ids and test ids. */
  name: string;
  /** LocaleService key of the screen's label in the navigation bar. */
  labelKey: string;
}

export const ROUTES: readonly ScreenRoute[] = [
  { path: '/', name: 'workspace', labelKey: 'nav.viewer' },
  { path: '/json-diff', name: 'json-diff', labelKey: 'nav.diff' },
  { path: '/json-schema', name: 'json-schema', labelKey: 'nav.schema' },
  { path: '/jwt-decoder', name: 'jwt-decoder', labelKey: 'more.jwtDecoder' },
  { path: '/encoder-decoder', name: 'encoder-decoder', labelKey: 'more.encoderDecoder' },
  { path: '/json-types', name: 'json-types', labelKey: 'nav.types' },
  { path: '/compare-view', name: 'compare-view', labelKey: 'more.textCompare' },
];

export const WORKSPACE_ROUTE = '/';
