// The node graph view: the core's capped diagram of the document as cards on a React
// Flow canvas, laid out left to right by dagre, with a search that marks cards, a
// minimap, the partial-diagram banner and the diagram's export as SVG or PNG.
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import {
  Background,
  BackgroundVariant,
  Controls,
  MiniMap,
  ReactFlow,
  ReactFlowProvider,
  useNodesState,
  useReactFlow,
} from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { t } from '../../shell/LocaleService';
import { useTheme } from '../../shell/ThemeService';
import { useViewSession } from '../session/useViewSession';
import { CARD_TYPES, type CardNode } from './Cards';
import { edgeRoutes } from './edgeGeometry';
import { EdgeLayer } from './EdgeLayer';
import { partialBanner } from './cardTexts';
import { ExportMenu } from './ExportMenu';
import type { ImageFormat } from './exportImage';
import { notify as shellNotify } from '../../shell/notify';
import { hostImageSaver, saveDiagram, type ImageSaver } from './saveDiagram';
import { graphColours } from './graphColours';
import { sharedWorkerLayout } from './layoutWorker';
import { nodeGraphCalls as defaultCalls, type CardData, type NodeGraphCalls } from './nodeGraphCalls';
import { EMPTY_GRAPH, NodeGraphSession } from './nodeGraphSession';
import './node-graph.css';

export const FIT_OPTIONS = { padding: 0.18, duration: 200 } as const;
export const FOCUS_ZOOM = 1.05;
export const FOCUS_DURATION_MS = 220;
/** The size assumed for a card not yet measured and without a declared size. */
const FALLBACK_SIZE = { width: 280, height: 80 };
/**
 * How much of a new diagram is put on the canvas per frame, counted in rows and table
 * cells: drawing 250 big cards in one go held the window for over half a second. The
 * amount follows the machine, aiming at frames of about 50 ms.
 */
const FIRST_BATCH = 120;
const MIN_BATCH = 30;
const MAX_BATCH = 2000;
const FRAME_AIM_MS = 50;

function cardWeight(card: CardData): number {
  return card.kind === 'object' ? Math.max(card.rows.length, 1) : (card.tableRows.length + 1) * (card.columns.length + 1);
}

export interface NodeGraphViewProps {
  /** The core's id of the Document shown, or null when there is none. */
  documentId: number | null;
  fontFamily: string;
  calls?: NodeGraphCalls;
  /** Where an exported image goes (the host's save dialog by default). */
  saveImage?: ImageSaver;
  notify?: Pick<typeof shellNotify, 'success' | 'error'>;
}

const defaultSaver = hostImageSaver();

// Starting the layout worker (fetching its bundle, compiling the layout code) held up the
// first visit to the tab: it is started once the window is idle after
// start-up, with a small layout to warm the code, so that the first diagram only lays out.
const WARM_AFTER_MS = 1500;
if (typeof window !== 'undefined' && typeof Worker !== 'undefined' && import.meta.env.MODE !== 'test') {
  window.setTimeout(() => {
    const idle = (window as { requestIdleCallback?: (run: () => void, options: { timeout: number }) => number }).requestIdleCallback;
    if (idle) idle(() => sharedWorkerLayout().warm(), { timeout: 5000 });
    else sharedWorkerLayout().warm();
  }, WARM_AFTER_MS);
}

// Where a first visit's time goes, for the window bench: the page's own timeline.
const STAGES = ['view', 'model', 'laid-out', 'cards-drawn', 'measured', 'fitted'] as const;
function stage(name: (typeof STAGES)[number]) {
  if (name === 'view') STAGES.forEach((each) => performance.clearMarks?.(`node-graph:${each}`));
  performance.mark?.(`node-graph:${name}`);
}

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

function sameBox(a: Box, b: Box): boolean {
  return Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5 && Math.abs(a.width - b.width) < 0.5 && Math.abs(a.height - b.height) < 0.5;
}

function diagramBounds(nodes: readonly CardNode[]): Box | null {
  if (nodes.length === 0) return null;
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const node of nodes) {
    left = Math.min(left, node.position.x);
    top = Math.min(top, node.position.y);
    right = Math.max(right, node.position.x + (node.width ?? 0));
    bottom = Math.max(bottom, node.position.y + (node.height ?? 0));
  }
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function cardNodes(cards: readonly CardData[], corners: ReadonlyMap<string, { x: number; y: number }>): CardNode[] {
  return cards.map(
    (card) =>
      ({
        id: card.id,
        type: card.kind,
        position: corners.get(card.id) ?? { x: 0, y: 0 },
        width: card.width,
        height: card.height,
        deletable: false,
        connectable: false,
        data: { card, highlighted: false },
      }) as CardNode,
  );
}

function GraphCanvas(props: NodeGraphViewProps) {
  const { documentId, fontFamily } = props;
  const calls = props.calls ?? defaultCalls;
  const saveImage = props.saveImage ?? defaultSaver;
  const notify = props.notify ?? shellNotify;
  const view = useRef<HTMLDivElement>(null);
  const [exporting, setExporting] = useState(false);
  const [session, snapshot] = useViewSession(() => new NodeGraphSession(calls), EMPTY_GRAPH, [calls]);
  const theme = useTheme();
  const colours = graphColours(theme);
  const flow = useReactFlow<CardNode>();
  const [nodes, setNodes, onNodesChange] = useNodesState<CardNode>([]);
  const [query, setQuery] = useState('');
  const [mapShown, setMapShown] = useState(false);
  const [matches, setMatches] = useState<string[]>([]);
  const fitPending = useRef(false);
  /** The fit to the laid-out boxes of the current diagram, and its end. */
  const firstFit = useRef<{ bounds: Box; done: Promise<boolean> } | null>(null);
  const searchTicket = useRef(0);
  const latestSearch = useRef<Promise<string[]>>(Promise.resolve([]));
  const layout = sharedWorkerLayout();
  useEffect(() => layout.warm(), [layout]);
  const drawing = useRef({ ticket: 0, expected: 0 });
  /** Every card of the diagram is on the canvas and the diagram is fitted. */
  const [drawn, setDrawn] = useState(false);
  /** The cards the current query marks, for cards still to be drawn. */
  const marked = useRef(new Set<string>());

  useEffect(() => stage('view'), []);
  useEffect(() => {
    void session?.open(documentId);
  }, [session, documentId]);

  // A new diagram replaces the cards (dragging undone): laid out in the worker, put on
  // the canvas a few cards per frame, and fitted once all are drawn and measured.
  // (Drawing the cards hidden while the worker lays them out gained nothing: on a busy
  // machine the two share the same processor.)
  const open = snapshot.status === 'open';
  const { cards, edges: graphEdges, generation } = snapshot;
  useEffect(() => {
    searchTicket.current++;
    setMatches([]);
    latestSearch.current = Promise.resolve([]);
    const ticket = ++drawing.current.ticket;
    drawing.current.expected = 0;
    fitPending.current = false;
    firstFit.current = null;
    setDrawn(false);
    setNodes([]);
    if (!open) return undefined;
    stage('model');
    let frame = 0;
    void layout.run(cards, graphEdges).then((corners) => {
      if (ticket !== drawing.current.ticket) return;
      stage('laid-out');
      const allNodes = cardNodes(cards, corners);
      drawing.current.expected = allNodes.length;
      fitPending.current = true;
      // Fitted at once to the laid-out boxes, so that the cards appear in place; fitted
      // again to the measured cards once all are drawn, unless they match those boxes.
      const bounds = diagramBounds(allNodes);
      firstFit.current = bounds && { bounds, done: flow.fitBounds(bounds, FIT_OPTIONS) };
      let drawn = 0;
      let budget = FIRST_BATCH;
      let last = 0;
      const drawMore = (now?: number) => {
        if (ticket !== drawing.current.ticket) return;
        if (now !== undefined && last > 0) {
          const change = Math.min(Math.max(FRAME_AIM_MS / Math.max(now - last, 1), 0.5), 1.5);
          budget = Math.min(Math.max(budget * change, MIN_BATCH), MAX_BATCH);
        }
        last = now ?? 0;
        const from = drawn;
        for (let weight = 0; drawn < allNodes.length && (drawn === from || weight < budget); drawn++) {
          weight += cardWeight(allNodes[drawn].data.card);
        }
        const batch = allNodes.slice(from, drawn).map((node) =>
          marked.current.has(node.id) ? ({ ...node, data: { ...node.data, highlighted: true } } as CardNode) : node,
        );
        // A card's parent comes before it, so each edge is drawn with its target card.
        setNodes((current) => current.concat(batch));
        if (drawn < allNodes.length) frame = requestAnimationFrame(drawMore);
        else stage('cards-drawn');
      };
      frame = requestAnimationFrame(drawMore);
    }).catch(() => {});
    return () => cancelAnimationFrame(frame);
  }, [open, cards, graphEdges, generation, setNodes, layout, flow]);
  const routes = useMemo(() => edgeRoutes(cards, graphEdges), [cards, graphEdges]);

  // Fitted once every card is drawn and has its measured size: fitting earlier, or
  // letting the measuring change of the nodes cancel the pending frame, left the
  // diagram unfitted.
  useEffect(() => {
    if (!fitPending.current || nodes.length === 0 || nodes.length !== drawing.current.expected) return undefined;
    if (!nodes.every((node) => node.measured?.width && node.measured?.height)) return undefined;
    stage('measured');
    const finish = () => {
      stage('fitted');
      setDrawn(true);
    };
    // A card's measured box is the one it was laid out with, so the fit to the laid-out
    // boxes usually stands; fitting again would only run the same animation once more.
    const first = firstFit.current;
    if (first && sameBox(first.bounds, flow.getNodesBounds(nodes))) {
      fitPending.current = false;
      void first.done.then(finish);
      return undefined;
    }
    const frame = requestAnimationFrame(() => {
      fitPending.current = false;
      void flow.fitView(FIT_OPTIONS).then(finish);
    });
    return () => cancelAnimationFrame(frame);
  }, [nodes, flow]);

  // The marks follow the query; an answer to an older query is dropped.
  const search = useCallback(
    (next: string) => {
      setQuery(next);
      const ticket = ++searchTicket.current;
      const asked = session ? session.search(next) : Promise.resolve([]);
      latestSearch.current = asked.then((found) => (ticket === searchTicket.current ? found : []));
      void asked.then((found) => {
        if (ticket === searchTicket.current) setMatches(found);
      });
    },
    [session],
  );

  useEffect(() => {
    marked.current = new Set(matches);
    setNodes((current) =>
      current.map((node) =>
        node.data.highlighted === marked.current.has(node.id) ? node : ({ ...node, data: { ...node.data, highlighted: !node.data.highlighted } } as CardNode),
      ),
    );
  }, [matches, setNodes]);

  const focusFirstMatch = useCallback(async () => {
    const found = await latestSearch.current;
    const first = found[0];
    if (first === undefined) return;
    const internal = flow.getInternalNode(first);
    if (!internal) return;
    const card = internal.data.card;
    const width = internal.measured.width ?? card.width ?? FALLBACK_SIZE.width;
    const height = internal.measured.height ?? card.height ?? FALLBACK_SIZE.height;
    const corner = internal.internals.positionAbsolute;
    void flow.setCenter(corner.x + width / 2, corner.y + height / 2, { zoom: FOCUS_ZOOM, duration: FOCUS_DURATION_MS });
  }, [flow]);

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    void focusFirstMatch();
  };

  const exportAs = async (format: ImageFormat) => {
    setExporting(true);
    try {
      const positions = new Map(flow.getNodes().map((node) => [node.id, node.position]));
      const font = (view.current && getComputedStyle(view.current).fontFamily) || 'monospace';
      const outcome = await saveDiagram(format, { cards, edges: graphEdges, positions, theme, font }, saveImage);
      if (outcome === 'saved') notify.success(t('nodeGraph.exported').replace('{format}', format.toUpperCase()));
    } catch (error) {
      const message = error instanceof Error ? error.message : '';
      notify.error(message ? `${t('nodeGraph.exportFailed')}: ${message}` : t('nodeGraph.exportFailed'));
    } finally {
      setExporting(false);
    }
  };

  const flowStyle = useMemo(() => ({ fontFamily }), [fontFamily]);
  // An image holds the whole diagram: it waits until every card is on the canvas.
  const allDrawn = drawing.current.expected > 0 && nodes.length === drawing.current.expected;

  if (documentId === null || snapshot.status === 'failed') {
    return (
      <div className="qn-graph-view qn-graph-empty" data-testid="node-graph-view" data-graph-status={snapshot.status}>
        <p data-testid="node-graph-empty">{t('nodeGraph.empty')}</p>
        {snapshot.error && (
          <p className="qn-error" role="alert">
            {snapshot.error}
          </p>
        )}
      </div>
    );
  }

  return (
    <div
      className="qn-graph-view"
      ref={view}
      data-testid="node-graph-view"
      data-graph-status={snapshot.status}
      data-card-count={nodes.length}
      data-graph-drawn={drawn ? 'true' : 'false'}
      style={flowStyle}
    >
      <ReactFlow
        nodes={nodes}
        nodeTypes={CARD_TYPES}
        onNodesChange={onNodesChange}
        forceColorMode={theme}
        minZoom={0.2}
        maxZoom={1.8}
        fitViewOptions={FIT_OPTIONS}
        nodesDraggable
        nodesFocusable
        nodesConnectable={false}
        edgesFocusable={false}
        elementsSelectable
        deleteKeyCode={null}
        proOptions={{ hideAttribution: true }}
      >
        <EdgeLayer nodes={nodes} routes={routes} colours={colours} />
        <Background variant={BackgroundVariant.Dots} gap={18} size={1.2} color={colours.dots} />
        <Controls fitViewOptions={FIT_OPTIONS} />
        {mapShown && <MiniMap pannable zoomable maskColor={colours.mask} data-testid="node-graph-minimap" />}
      </ReactFlow>
      {snapshot.partial && (
        <div className="qn-graph-banner" role="status" data-testid="node-graph-banner">
          {partialBanner(cards.length, snapshot.totalCards)}
        </div>
      )}
      <div className="qn-graph-toolbar">
        <input
          type="search"
          className="qn-graph-search"
          placeholder={t('nodeGraph.searchPlaceholder')}
          aria-label={t('nodeGraph.searchPlaceholder')}
          data-testid="node-graph-search"
          value={query}
          onChange={(event) => search(event.target.value)}
          onKeyDown={onSearchKey}
        />
        <button
          type="button"
          className="qn-graph-button"
          data-testid="node-graph-map"
          aria-pressed={mapShown}
          onClick={() => setMapShown((shown) => !shown)}
        >
          {mapShown ? t('nodeGraph.hideMap') : t('nodeGraph.map')}
        </button>
        <ExportMenu disabled={!open || exporting || !allDrawn} onChoose={(format) => void exportAs(format)} />
      </div>
      {snapshot.error && (
        <div className="qn-graph-error qn-error" role="alert">
          {snapshot.error}
        </div>
      )}
    </div>
  );
}

export function NodeGraphView(props: NodeGraphViewProps) {
  return (
    <ReactFlowProvider>
      <GraphCanvas {...props} />
    </ReactFlowProvider>
  );
}
