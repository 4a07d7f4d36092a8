// Saving the diagram as an image: the page draws it (SVG text or PNG bytes), the host
// asks where with its save dialog and writes the file. The page never sees a path
// other than the one the user chose, which the host answers.
import { core, type CoreClient } from '../../bridge/core';
import type { Theme } from '../../shell/ThemeService';
import { buildScene, canvasMeasure, sceneToPng, sceneToSvg, type ImageFormat } from './exportImage';
import { graphColours } from './graphColours';
import type { Point } from './layout';
import type { CardData, GraphEdgeData } from './nodeGraphCalls';

/** node-graph-YYYY-MM-DD.svg or .png, the date in UTC. */
export function diagramFileName(format: ImageFormat, now: Date = new Date()): string {
  return `node-graph-${now.toISOString().slice(0, 10)}.${format}`;
}

export interface DiagramSnapshot {
  cards: readonly CardData[];
  edges: readonly GraphEdgeData[];
  positions: ReadonlyMap<string, Point>;
  theme: Theme;
  /** The font the cards are drawn in, as the page resolved it. */
  font: string;
}

export type SaveOutcome = 'saved' | 'cancelled';

/** The host's save of an image: the chosen path, or null when the dialog was cancelled. */
export type ImageSaver = (fileName: string, bytes: Uint8Array) => Promise<string | null>;

export function hostImageSaver(client: CoreClient = core): ImageSaver {
  return async (fileName, bytes) =>
    (await client.callBytes<{ path: string | null }>('image_save', { fileName }, bytes)).path;
}

function valueColourOf(theme: Theme): (type: string) => string {
  const fallback = graphColours(theme).values as Record<string, string>;
  const style = typeof document !== 'undefined' ? getComputedStyle(document.documentElement) : null;
  return (type) => style?.getPropertyValue(`--qn-value-${type}`).trim() || fallback[type] || fallback.null;
}

export async function renderDiagram(format: ImageFormat, snapshot: DiagramSnapshot): Promise<Uint8Array> {
  const scene = buildScene({
    cards: snapshot.cards,
    edges: snapshot.edges,
    positions: snapshot.positions,
    colours: graphColours(snapshot.theme),
    valueColour: valueColourOf(snapshot.theme),
    font: snapshot.font,
    measure: canvasMeasure(snapshot.font),
  });
  return format === 'svg' ? new TextEncoder().encode(sceneToSvg(scene)) : sceneToPng(scene);
}

export async function saveDiagram(format: ImageFormat, snapshot: DiagramSnapshot, save: ImageSaver): Promise<SaveOutcome> {
  const bytes = await renderDiagram(format, snapshot);
  const path = await save(diagramFileName(format), bytes);
  return path === null ? 'cancelled' : 'saved';
}
