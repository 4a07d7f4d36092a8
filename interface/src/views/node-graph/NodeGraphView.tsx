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
  useEdgesState,
  useNodesState,
  useReactFlow,
  type Edge,
} from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { t } from '../../shell/LocaleService';
import { useTheme } from '../../shell/ThemeService';
import { useViewSession } from '../session/useViewSession';
import { CARD_TYPES, type CardNode } from './Cards';
import { partialBanner } from './cardTexts';
import { ExportMenu } from './ExportMenu';
import type { ImageFormat } from './exportImage';
import { notify as shellNotify } from '../../shell/notify';
import { hostImageSaver, saveDiagram, type ImageSaver } from './saveDiagram';
import { graphColours } from './graphColours';
import { layoutCards } from './layout';
import { nodeGraphCalls as defaultCalls, type CardData, type NodeGraphCalls } from './nodeGraphCalls';
import { EMPTY_GRAPH, NodeGraphSession } from './nodeGraphSession';
import './node-graph.css';

export const FIT_OPTIONS = { padding: 0.18, duration: 200 } as const;
export const FOCUS_ZOOM = 1.05;
export const FOCUS_DURATION_MS = 220;
/** The size assumed for a card not yet measured and without a declared size. */
const FALLBACK_SIZE = { width: 280, height: 80 };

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
  const edgeStyle = useMemo(() => ({ stroke: colours.edge, strokeWidth: 1.4 }), [colours.edge]);
  const flow = useReactFlow<CardNode, Edge>();
  const [nodes, setNodes, onNodesChange] = useNodesState<CardNode>([]);
  const [edges, setEdges] = useEdgesState<Edge>([]);
  const [query, setQuery] = useState('');
  const [mapShown, setMapShown] = useState(false);
  const [matches, setMatches] = useState<string[]>([]);
  const fitPending = useRef(false);
  const searchTicket = useRef(0);
  const latestSearch = useRef<Promise<string[]>>(Promise.resolve([]));

  useEffect(() => {
    void session?.open(documentId);
  }, [session, documentId]);

  // A new diagram replaces the cards (dragging undone) and is fitted in the next frame.
  const open = snapshot.status === 'open';
  const { cards, edges: graphEdges, generation } = snapshot;
  useEffect(() => {
    searchTicket.current++;
    setMatches([]);
    latestSearch.current = Promise.resolve([]);
    if (!open) {
      setNodes([]);
      setEdges([]);
      return;
    }
    setNodes(cardNodes(cards, layoutCards(cards, graphEdges)));
    setEdges(
      graphEdges.map((edge) => ({
        id: edge.id,
        source: edge.source,
        target: edge.target,
        sourceHandle: edge.sourceHandle,
        type: 'default',
        focusable: false,
        selectable: false,
        style: edgeStyle,
      })),
    );
    fitPending.current = true;
    // The edge colour follows the theme in the next effect, without a new layout.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, cards, graphEdges, generation, setNodes, setEdges]);

  useEffect(() => {
    setEdges((current) => current.map((edge) => (edge.style === edgeStyle ? edge : { ...edge, style: edgeStyle })));
  }, [edgeStyle, setEdges]);

  // Fitted once every card has its measured size: fitting earlier, or letting the
  // measuring change of the nodes cancel the pending frame, left the diagram unfitted.
  useEffect(() => {
    if (!fitPending.current || nodes.length === 0) return undefined;
    if (!nodes.every((node) => node.measured?.width && node.measured?.height)) return undefined;
    const frame = requestAnimationFrame(() => {
      fitPending.current = false;
      void flow.fitView(FIT_OPTIONS);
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
    const marked = new Set(matches);
    setNodes((current) =>
      current.map((node) =>
        node.data.highlighted === marked.has(node.id) ? node : ({ ...node, data: { ...node.data, highlighted: !node.data.highlighted } } as CardNode),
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
      style={flowStyle}
    >
      <ReactFlow
        nodes={nodes}
        edges={edges}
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
        <ExportMenu disabled={!open || exporting} onChoose={(format) => void exportAs(format)} />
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
