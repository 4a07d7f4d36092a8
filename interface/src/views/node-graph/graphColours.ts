// The canvas colours of each theme, shared by the drawing and the exported images.
import type { Theme } from '../../shell/ThemeService';

export interface GraphColours {
  canvas: string;
  dots: string;
  edge: string;
  /** Connection points of the edges. */
  point: string;
  pointBorder: string;
  mask: string;
  card: string;
  cardBorder: string;
  header: string;
  text: string;
  muted: string;
  highlight: string;
  values: Record<'null' | 'string' | 'number' | 'boolean', string>;
}

const LIGHT: GraphColours = {
  canvas: '#ffffff',
  dots: '#d1d5db',
  edge: '#94a3b8',
  point: '#1a192b',
  pointBorder: '#ffffff',
  mask: 'rgba(255, 255, 255, 0.7)',
  card: '#ffffff',
  cardBorder: '#d9dde4',
  header: '#f3f4f6',
  text: '#1d2330',
  muted: '#6b7280',
  highlight: '#ffb900',
  values: { null: '#e7000b', string: '#155dfc', number: '#00a63e', boolean: '#d08700' },
};

const DARK: GraphColours = {
  canvas: '#0d1117',
  dots: '#30363d',
  edge: '#8b949e',
  point: '#bebebe',
  pointBorder: '#1e1e1e',
  mask: 'rgba(15, 13, 14, 0.7)',
  card: '#161b22',
  cardBorder: '#30363d',
  header: '#1f242d',
  text: '#e6e9ef',
  muted: '#8b949e',
  highlight: '#ffb900',
  values: { null: '#ff6467', string: '#51a2ff', number: '#05df72', boolean: '#fdc700' },
};

export function graphColours(theme: Theme): GraphColours {
  return theme === 'dark' ? DARK : LIGHT;
}
