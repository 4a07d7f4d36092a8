// The galaxy view: the core's capped graph of the document drawn as a force-directed
// constellation on a dark sky, with the depth slider, zoom controls, click-to-fly, the
// hovered or selected node's panel, the legend and the statistics.
import { Suspense, lazy, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type ForceGraphComponent from 'react-force-graph-2d';
import type { ForceGraphMethods, LinkObject, NodeObject } from 'react-force-graph-2d';
import { t } from '../../shell/LocaleService';
import { useViewSession } from '../session/useViewSession';
import { galaxyCalls as defaultCalls, type GalaxyCalls, type GalaxyLinkData, type GalaxyNodeData } from './galaxyCalls';
import { PARTICLE_SPEED, drawScene, isEmptyRoot, nodeAt, paintHitArea, type PlacedNode } from './galaxyDrawing';
import { GalaxyLayout } from './galaxyLayout';
import { drawSky, skyImage } from './galaxySky';
import { EMPTY_GALAXY, GalaxySession } from './galaxySession';
import { FitIcon, GalaxyIcon, StatsIcon, ZoomInIcon, ZoomOutIcon } from './GalaxyIcons';
import { Legend, NodeInfo, StatsPanel } from './GalaxyPanels';
import './galaxy.css';

// Loaded on first use; the cast keeps the renderer's generic props, which lazy() drops.
// The view starts loading it as soon as it is shown, while the graph is still being
// asked for, so that reading the renderer's code does not add to the graph's arrival.
let rendererModule: ReturnType<typeof loadRenderer> | null = null;
function loadRenderer() {
  return import('react-force-graph-2d');
}
const preloadRenderer = () => (rendererModule ??= loadRenderer());
const ForceGraph2D = lazy(preloadRenderer) as unknown as typeof ForceGraphComponent;

export const INITIAL_DEPTH = 5;
const FLY_MS = 300;
const FLY_ZOOM = 2;
const ZOOM_STEP = 1.3;
const DEPTH_REST_MS = 150;
// The settling ticks (the warm-up and the cool-down) run in a worker, so that a graph
// of thousands of nodes never holds the window while it settles. The graph is first
// drawn after the warm-up; from then on each frame draws the newest positions.
const WARMUP_TICKS = 100;
const SETTLE_TICKS = 200;
const VELOCITY_DECAY = 0.3;
const ALPHA_DECAY = 0.02;

type GraphNode = NodeObject<PlacedNode>;
type GraphLink = LinkObject<PlacedNode, { key: string }>;
type Methods = ForceGraphMethods<GraphNode, GraphLink>;

// The renderer draws no node or link of its own: the whole scene is drawn in one
// batched pass after each frame's simulation step (see galaxyDrawing.ts). The node under
// the pointer is found by the view itself (nodeAt); the renderer's hidden canvas, from
// which it starts a node drag, holds that one node's disc only.
const NO_PAINT = () => {};

/** The pointer over the graph's canvas, in CSS pixels from its corner. */
interface Pointer {
  x: number;
  y: number;
  pressed: boolean;
}

export interface GalaxyViewProps {
  /** The core's id of the Document shown, or null when there is none. */
  documentId: number | null;
  fontFamily: string;
  calls?: GalaxyCalls;
}

function fill(text: string, values: Record<string, number>): string {
  return text.replace(/\{(\w+)\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}

export function partialBanner(shown: number, total: number): string {
  return fill(t('galaxy.partialBanner'), { shown, total });
}

function Empty({ title, hint, overlay }: { title: string; hint: string; overlay?: boolean }) {
  return (
    <div className={overlay ? 'qn-galaxy-empty qn-galaxy-overlay' : 'qn-galaxy-empty'} data-testid={overlay ? 'galaxy-awaits' : 'galaxy-no-data'}>
      <GalaxyIcon />
      <h3>{title}</h3>
      <p>{hint}</p>
    </div>
  );
}

function useAreaSize(element: HTMLDivElement | null) {
  const [size, setSize] = useState({ width: 800, height: 600 });
  useEffect(() => {
    if (!element) return undefined;
    const measure = () => {
      const { width, height } = element.getBoundingClientRect();
      if (width > 0 && height > 0) setSize((old) => (old.width === width && old.height === height ? old : { width, height }));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    window.addEventListener('resize', measure);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [element]);
  return size;
}

export function GalaxyView({ documentId, fontFamily, calls = defaultCalls }: GalaxyViewProps) {
  const [areaElement, area] = useState<HTMLDivElement | null>(null);
  const graph = useRef<Methods | undefined>(undefined);
  const size = useAreaSize(areaElement);
  const [depth, setDepth] = useState(INITIAL_DEPTH);
  const [hovered, setHovered] = useState<GalaxyNodeData | null>(null);
  const [selected, setSelected] = useState<GalaxyNodeData | null>(null);
  const [statsShown, setStatsShown] = useState(false);
  const [session, snapshot] = useViewSession(() => new GalaxySession(calls), EMPTY_GALAXY, [calls]);

  // The graph follows the slider once it has rested a moment: dragging across ten
  // depths asks for (and lays out) the last one only.
  const [graphDepth, setGraphDepth] = useState(INITIAL_DEPTH);
  useEffect(() => {
    if (depth === graphDepth) return undefined;
    const timer = setTimeout(() => setGraphDepth(depth), DEPTH_REST_MS);
    return () => clearTimeout(timer);
  }, [depth, graphDepth]);
  useEffect(() => {
    void session?.open(documentId, graphDepth);
  }, [session, documentId, graphDepth]);

  // The renderer places its own copies; a new answer starts a new simulation.
  const { nodes, links } = snapshot;
  const graphData = useMemo(
    () => ({
      nodes: nodes.map((node) => ({ ...node })) as GraphNode[],
      links: links.map((link: GalaxyLinkData) => ({ ...link })) as GraphLink[],
    }),
    [nodes, links],
  );
  // Whether the graph has settled, and where the root then was in the view's pixels
  // (end-to-end tests point at it; panning or zooming afterwards does not update it).
  const [rest, setRest] = useState<{ x: number; y: number } | null>(null);
  const [ownLayout, setOwnLayout] = useState(false);
  const layout = useMemo(() => new GalaxyLayout(() => setOwnLayout(true)), []);
  useEffect(() => {
    layout.prepare();
    return () => layout.dispose();
  }, [layout]);
  const nodeIndex = useMemo(() => new Map(graphData.nodes.map((node, i) => [node, i])), [graphData]);
  useEffect(() => {
    setHovered(null);
    setSelected(null);
    setRest(null);
    resting.current = false;
    layout.layout(graphData.nodes, graphData.links, { ticks: SETTLE_TICKS, warmupTicks: WARMUP_TICKS, velocityDecay: VELOCITY_DECAY, alphaDecay: ALPHA_DECAY });
  }, [graphData, layout]);
  // Whether the positions have stopped changing (the drawing then keeps the scene as images).
  const resting = useRef(false);
  const settled = useCallback(() => {
    resting.current = true;
    const first = graphData.nodes[0];
    const methods = graph.current;
    if (!first || !methods || typeof first.x !== 'number' || typeof first.y !== 'number') return;
    setRest(methods.graph2ScreenCoords(first.x, first.y));
  }, [graphData]);
  // Without the worker the renderer runs the simulation itself, one tick per frame.
  useEffect(() => {
    if (ownLayout) graph.current?.d3ReheatSimulation();
  }, [ownLayout]);
  useEffect(() => {
    void preloadRenderer().catch(() => {});
  }, []);
  // The sky's image is made while the graph is still on its way, not in its first frame.
  useEffect(() => {
    const ratio = window.devicePixelRatio || 1;
    const timer = setTimeout(() => skyImage(Math.trunc(size.width * ratio), Math.trunc(size.height * ratio)), 0);
    return () => clearTimeout(timer);
  }, [size]);
  // Once the renderer draws, the sky is part of its frames (see galaxySky.ts).
  const [skyDrawn, setSkyDrawn] = useState(false);
  const skyShown = useRef(false);
  const beforeFrame = useCallback(
    (ctx: CanvasRenderingContext2D) => {
      drawSky(ctx);
      if (!skyShown.current) {
        skyShown.current = true;
        setSkyDrawn(true);
      }
      if (layout.apply(graphData.nodes)) settled();
    },
    [layout, graphData, settled],
  );
  const onNodeDrag = useCallback(
    (node: GraphNode) => {
      resting.current = false;
      const index = nodeIndex.get(node);
      if (index !== undefined && typeof node.fx === 'number' && typeof node.fy === 'number') layout.hold(index, node.fx, node.fy);
    },
    [layout, nodeIndex],
  );
  const onNodeDragEnd = useCallback(
    (node: GraphNode) => {
      const index = nodeIndex.get(node);
      if (index !== undefined) layout.release(index);
    },
    [layout, nodeIndex],
  );

  // Read by the frame drawing through a ref, so that hovering never hands the renderer
  // a new drawing routine.
  const scene = useRef({ marked: new Set<string>(), fontFamily, phase: 0 });
  scene.current.fontFamily = fontFamily;
  scene.current.marked = new Set([hovered?.id, selected?.id].filter((id): id is string => id !== undefined));
  // Set once the graph's first frame is drawn (end-to-end tests and the bench wait for it).
  const [drawn, setDrawn] = useState(false);
  const drawnRef = useRef(false);
  useEffect(() => {
    scene.current.phase = 0;
    drawnRef.current = false;
    setDrawn(false);
  }, [graphData]);
  // Until the worker's warm-up is over the renderer's nodes hold only its starting spiral.
  const placed = useCallback(() => ownLayout || layout.placed, [layout, ownLayout]);
  // The node under the pointer, looked up each frame while the pointer is over the graph
  // and no button is held (a drag or a pan keeps the hovered node it started with).
  const pointer = useRef<Pointer | null>(null);
  const [pointed, setPointed] = useState<GraphNode | null>(null);
  const pointedRef = useRef<GraphNode | null>(null);
  useEffect(() => {
    pointedRef.current = null;
    setPointed(null);
  }, [graphData]);
  const trackPointer = useCallback((event: React.PointerEvent<HTMLDivElement>) => {
    const canvas = event.target instanceof HTMLCanvasElement ? event.target : null;
    if (!canvas) {
      pointer.current = null;
      return;
    }
    const box = canvas.getBoundingClientRect();
    pointer.current = { x: event.clientX - box.left, y: event.clientY - box.top, pressed: event.buttons !== 0 };
  }, []);
  const nodeAtScreen = useCallback(
    (x: number, y: number): GraphNode | null => {
      const methods = graph.current;
      if (!methods || !placed()) return null;
      const at = methods.screen2GraphCoords(x, y);
      return nodeAt(graphData.nodes, at.x, at.y, 1 / (methods.zoom() || 1));
    },
    [graphData, placed],
  );
  const pick = useCallback(() => {
    const at = pointer.current;
    if (at?.pressed) return;
    const node = at ? nodeAtScreen(at.x, at.y) : null;
    if (node === pointedRef.current) return;
    pointedRef.current = node;
    setPointed(node);
    setHovered(node);
  }, [nodeAtScreen]);
  // A new routine for a new pointed node makes the renderer paint its hidden canvas at
  // once, so that a press right after the pointer reached a node drags it.
  const hitArea = useCallback(
    (node: PlacedNode, colour: string, ctx: CanvasRenderingContext2D) => {
      if (node === pointed) paintHitArea(node, colour, ctx);
    },
    [pointed],
  );
  const drawFrame = useCallback(
    (ctx: CanvasRenderingContext2D, zoom: number) => {
      const state = scene.current;
      state.phase = (state.phase + PARTICLE_SPEED) % 1;
      if (!placed()) return;
      if (!drawnRef.current) {
        drawnRef.current = true;
        setDrawn(true);
      }
      pick();
      drawScene(ctx, graphData.nodes, graphData.links, {
        zoom,
        marked: state.marked,
        fontFamily: state.fontFamily,
        particlePhase: state.phase,
        settled: ownLayout ? resting.current : layout.settled,
      });
    },
    [graphData, layout, ownLayout, placed, pick],
  );

  // A click selects the node under it (or clears the selection on the sky), found the same
  // way as the hovered one whichever the renderer reports.
  const onClick = useCallback(
    (event: MouseEvent) => {
      const canvas = areaElement?.querySelector('canvas');
      const box = canvas?.getBoundingClientRect();
      const node = box ? nodeAtScreen(event.clientX - box.left, event.clientY - box.top) : null;
      if (!node) {
        setSelected(null);
        return;
      }
      setSelected(node);
      if (typeof node.x === 'number' && typeof node.y === 'number') graph.current?.centerAt(node.x, node.y, FLY_MS);
      graph.current?.zoom(FLY_ZOOM, FLY_MS);
    },
    [areaElement, nodeAtScreen],
  );
  const zoomBy = (factor: number) => {
    const methods = graph.current;
    if (methods) methods.zoom(methods.zoom() * factor, FLY_MS);
  };

  const noDocument = documentId === null;
  const root = nodes[0];
  const open = snapshot.status === 'open';
  if (noDocument || (open && isEmptyRoot(root))) {
    return (
      <div className="qn-galaxy-view" ref={area} data-testid="galaxy-view" data-galaxy-status={snapshot.status}>
        <Empty title={t('galaxy.noData')} hint={t('galaxy.noDataHint')} />
      </div>
    );
  }

  const shownNode = hovered ?? selected;
  return (
    <div
      className={open && skyDrawn ? 'qn-galaxy-view qn-galaxy-sky-drawn' : 'qn-galaxy-view'}
      ref={area}
      data-testid="galaxy-view"
      data-galaxy-status={snapshot.status}
      data-node-count={open ? nodes.length : 0}
      data-depth={snapshot.depth}
      data-drawn={drawn ? 'true' : 'false'}
      data-settled={rest ? 'true' : 'false'}
      data-root-x={rest ? Math.round(rest.x) : undefined}
      data-root-y={rest ? Math.round(rest.y) : undefined}
      onPointerMove={trackPointer}
      onPointerDown={trackPointer}
      onPointerUp={trackPointer}
      onPointerLeave={() => (pointer.current = null)}
    >
      {/* Mounted while the first graph is still being asked for: the renderer's set-up
          and the graph's arrival are then two shorter waits, not one long one. */}
      {(open || snapshot.status === 'opening') && (
        <Suspense fallback={<div className="qn-galaxy-loading" data-testid="galaxy-loading">{t('galaxy.loading')}</div>}>
          <ForceGraph2D<PlacedNode, { key: string }>
            ref={graph}
            graphData={graphData}
            width={size.width}
            height={size.height}
            backgroundColor="rgba(0, 0, 0, 0)"
            nodeRelSize={6}
            nodeLabel={() => ''}
            nodeCanvasObject={NO_PAINT}
            nodePointerAreaPaint={hitArea}
            linkVisibility={false}
            autoPauseRedraw={false}
            onRenderFramePre={beforeFrame}
            onRenderFramePost={drawFrame}
            onNodeDrag={onNodeDrag}
            onNodeDragEnd={onNodeDragEnd}
            d3VelocityDecay={VELOCITY_DECAY}
            d3AlphaDecay={ALPHA_DECAY}
            warmupTicks={0}
            cooldownTicks={ownLayout ? SETTLE_TICKS : 0}
            onNodeClick={(_node, event) => onClick(event)}
            onBackgroundClick={onClick}
            onEngineStop={ownLayout ? settled : undefined}
          />
        </Suspense>
      )}
      {open && nodes.length <= 1 && (
        <Empty title={t('galaxy.awaits')} hint={t('galaxy.awaitsHint')} overlay />
      )}
      {snapshot.capped && (
        <div className="qn-galaxy-banner" role="status" data-testid="galaxy-banner">
          {partialBanner(nodes.length, snapshot.totalNodes)}
        </div>
      )}
      <div className="qn-galaxy-top-left">
        <div className="qn-galaxy-panel qn-galaxy-depth">
          <label htmlFor="qn-galaxy-depth">
            {t('galaxy.depth')}
            <span data-testid="galaxy-depth-value">{depth}</span>
          </label>
          <input
            id="qn-galaxy-depth"
            type="range"
            min={1}
            max={10}
            step={1}
            value={depth}
            data-testid="galaxy-depth"
            onChange={(event) => setDepth(Number(event.target.value))}
          />
        </div>
        {shownNode && <NodeInfo node={shownNode} />}
      </div>
      <div className="qn-galaxy-controls">
        <button type="button" title={t('galaxy.zoomIn')} aria-label={t('galaxy.zoomIn')} onClick={() => zoomBy(ZOOM_STEP)}>
          <ZoomInIcon />
        </button>
        <button type="button" title={t('galaxy.zoomOut')} aria-label={t('galaxy.zoomOut')} onClick={() => zoomBy(1 / ZOOM_STEP)}>
          <ZoomOutIcon />
        </button>
        <button type="button" title={t('galaxy.fit')} aria-label={t('galaxy.fit')} onClick={() => graph.current?.zoomToFit(400, 50)}>
          <FitIcon />
        </button>
        <button
          type="button"
          title={t('galaxy.toggleStats')}
          aria-label={t('galaxy.toggleStats')}
          aria-pressed={statsShown}
          data-testid="galaxy-toggle-stats"
          className={statsShown ? 'qn-galaxy-on' : undefined}
          onClick={() => setStatsShown((shown) => !shown)}
        >
          <StatsIcon />
        </button>
      </div>
      <Legend />
      {statsShown && <StatsPanel stats={snapshot.stats} onClose={() => setStatsShown(false)} />}
      {snapshot.error && (
        <div className="qn-galaxy-error qn-error" role="alert">
          {snapshot.error}
        </div>
      )}
    </div>
  );
}
