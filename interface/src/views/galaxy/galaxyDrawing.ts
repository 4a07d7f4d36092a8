// How the galaxy is drawn each frame, given the current zoom. The whole scene is drawn
// in one pass after the renderer has set the pan and zoom: only what lies in view, and
// cheaply where it is small on screen (a node as one prepared image of its glow, dot and
// sheen; links as one path per colour step; particles as specks). A gradient, three arcs
// and their fills per node and link held a 5,000-node frame for hundreds of ms.
import type { GalaxyNodeData, GalaxyType } from './galaxyCalls';

export const GALAXY_TYPES: readonly GalaxyType[] = ['root', 'object', 'array', 'string', 'number', 'boolean', 'null'];

export const TYPE_COLOURS: Record<GalaxyType, { dot: string; glow: string }> = {
  root: { dot: '#f472b6', glow: 'rgba(244, 114, 182, 0.6)' },
  object: { dot: '#60a5fa', glow: 'rgba(96, 165, 250, 0.5)' },
  array: { dot: '#a78bfa', glow: 'rgba(167, 139, 250, 0.5)' },
  string: { dot: '#4ade80', glow: 'rgba(74, 222, 128, 0.4)' },
  number: { dot: '#fb923c', glow: 'rgba(251, 146, 60, 0.4)' },
  boolean: { dot: '#f87171', glow: 'rgba(248, 113, 113, 0.4)' },
  null: { dot: '#94a3b8', glow: 'rgba(148, 163, 184, 0.3)' },
};

export const PARTICLES_PER_LINK = 2;
export const PARTICLE_SPEED = 0.005;
const PARTICLE_COLOUR = 'rgba(255, 255, 255, 0.4)';
const PARTICLE_WIDTH = 2;
/** Up to this many links in view, each is stroked with its own gradient; above it the
 *  gradient is drawn in steps, one path per step colour. */
export const GRADIENT_LINK_LIMIT = 300;
export const LINK_STEPS = 2;
/** The node hit radius, in graph units. */
export const HIT_RADIUS = 6;
const GLOW = 1.8;
const MARKED_GLOW = 2.5;

/** A node as the renderer holds it: the core's record and the simulation's position. */
export type PlacedNode = GalaxyNodeData & { x?: number; y?: number };
export interface PlacedLink {
  /** The end's id until the simulation has joined the link to its node. */
  source?: PlacedNode | string | number;
  target?: PlacedNode | string | number;
}

export function sizeFactor(type: GalaxyType, childCount: number): number {
  switch (type) {
    case 'root': return 2.5;
    case 'object': return 1.5 + Math.min(0.05 * childCount, 1);
    case 'array': return 1.5 + Math.min(0.03 * childCount, 0.8);
    case 'string': return 0.9;
    case 'number': return 0.85;
    case 'boolean': return 0.8;
    case 'null': return 0.7;
  }
}

export function nodeRadius(node: Pick<GalaxyNodeData, 'type' | 'childCount'>, zoom: number): number {
  return Math.max((6 * sizeFactor(node.type, node.childCount)) / Math.sqrt(zoom), 3);
}

export function labelSize(zoom: number): number {
  return Math.max(12 / zoom, 3);
}

/** The root counts as empty when it is null, false, 0 or the empty string. */
export function isEmptyRoot(root: GalaxyNodeData | undefined): boolean {
  return root !== undefined && ['null', 'false', '0', '""'].includes(root.valueText ?? '');
}

function finite(value: number | undefined): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** The part of the graph in view, in graph units, and device pixels per graph unit. */
export interface ViewBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
  pixels: number;
}

/** What the canvas shows under its current transform (pan, zoom and pixel ratio). */
export function viewBox(ctx: CanvasRenderingContext2D): ViewBox {
  const m = ctx.getTransform();
  const scale = m.a || 1;
  return {
    left: -m.e / scale,
    top: -m.f / scale,
    right: (ctx.canvas.width - m.e) / scale,
    bottom: (ctx.canvas.height - m.f) / scale,
    pixels: scale,
  };
}

function inView(box: ViewBox, x: number, y: number, reach: number): boolean {
  return x + reach >= box.left && x - reach <= box.right && y + reach >= box.top && y - reach <= box.bottom;
}

function linkInView(box: ViewBox, a: PlacedNode, b: PlacedNode): boolean {
  const ax = a.x!, ay = a.y!, bx = b.x!, by = b.y!;
  return Math.max(ax, bx) >= box.left && Math.min(ax, bx) <= box.right && Math.max(ay, by) >= box.top && Math.min(ay, by) <= box.bottom;
}

const TYPE_INDEX = new Map(GALAXY_TYPES.map((type, index) => [type, index]));

function rgb(hex: string): number[] {
  return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

/** The colour of each step of the gradient from one type's colour to another's, at the links' alpha (0x80). */
const STEP_COLOURS = GALAXY_TYPES.map((from) =>
  GALAXY_TYPES.map((to) => {
    const [a, b] = [rgb(TYPE_COLOURS[from].dot), rgb(TYPE_COLOURS[to].dot)];
    return Array.from({ length: LINK_STEPS }, (_, step) => {
      const t = (step + 0.5) / LINK_STEPS;
      const mix = a.map((value, i) => Math.round(value + (b[i] - value) * t));
      return `rgba(${mix[0]}, ${mix[1]}, ${mix[2]}, ${(0x80 / 255).toFixed(3)})`;
    });
  }),
);

/** Draws a node exactly: glow, dot (outlined when marked), sheen. */
function paintNode(ctx: CanvasRenderingContext2D, type: GalaxyType, x: number, y: number, r: number, marked: boolean, zoom: number) {
  const colours = TYPE_COLOURS[type];
  const glow = (marked ? MARKED_GLOW : GLOW) * r;
  const gradient = ctx.createRadialGradient(x, y, 0, x, y, glow);
  gradient.addColorStop(0, colours.glow);
  gradient.addColorStop(1, 'rgba(0, 0, 0, 0)');
  ctx.beginPath();
  ctx.arc(x, y, glow, 0, 2 * Math.PI);
  ctx.fillStyle = gradient;
  ctx.fill();

  ctx.beginPath();
  ctx.arc(x, y, r, 0, 2 * Math.PI);
  ctx.fillStyle = colours.dot;
  ctx.fill();
  if (marked) {
    ctx.strokeStyle = '#ffffff';
    ctx.lineWidth = 2 / zoom;
    ctx.stroke();
  }

  ctx.beginPath();
  ctx.arc(x - 0.3 * r, y - 0.3 * r, 0.3 * r, 0, 2 * Math.PI);
  ctx.fillStyle = 'rgba(255, 255, 255, 0.3)';
  ctx.fill();
}

// A node that is small on screen is one image of its type's glow, dot and sheen, made
// once at its size in device pixels (to a quarter pixel) and copied unscaled to whole
// pixels: drawing a prepared image scaled (and so filtered) cost several times more.
const SPRITE_MAX_RADIUS = 38;
const SPRITE_LIMIT = 512;
interface Sprite {
  image: HTMLCanvasElement;
  half: number;
}
const sprites = new Map<string, Sprite | null>();

function sprite(type: GalaxyType, radiusPixels: number): Sprite | null {
  if (radiusPixels > SPRITE_MAX_RADIUS) return null;
  const r = Math.round(radiusPixels * 4) / 4;
  const key = `${type}/${r}`;
  let entry = sprites.get(key);
  if (entry === undefined) {
    if (sprites.size >= SPRITE_LIMIT) sprites.clear();
    const half = Math.ceil(GLOW * r) + 1;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 2 * half;
    const ctx = canvas.getContext('2d');
    if (ctx) paintNode(ctx, type, half, half, r, false, 1);
    entry = ctx ? { image: canvas, half } : null;
    sprites.set(key, entry);
  }
  return entry;
}

export interface SceneOptions {
  zoom: number;
  /** The hovered and the selected node's ids. */
  marked: ReadonlySet<string>;
  fontFamily: string;
  /** How far the particles have travelled, in link lengths (frames × speed). */
  particlePhase: number;
  /** The positions have stopped changing: the scene may be kept as images. */
  settled: boolean;
}

function placed(end: PlacedLink['source']): end is PlacedNode {
  return typeof end === 'object' && end !== null && finite(end.x) && finite(end.y);
}

type Ends = [PlacedNode, PlacedNode];

function drawLinks(ctx: CanvasRenderingContext2D, links: readonly PlacedLink[], box: ViewBox, zoom: number): Ends[] {
  const shown: Ends[] = [];
  for (const { source, target } of links) {
    if (placed(source) && placed(target) && linkInView(box, source, target)) shown.push([source, target]);
  }
  ctx.lineWidth = Math.max(1.5 / zoom, 0.5);
  if (shown.length <= GRADIENT_LINK_LIMIT) {
    for (const [a, b] of shown) {
      const gradient = ctx.createLinearGradient(a.x!, a.y!, b.x!, b.y!);
      gradient.addColorStop(0, `${TYPE_COLOURS[a.type].dot}80`);
      gradient.addColorStop(1, `${TYPE_COLOURS[b.type].dot}80`);
      ctx.beginPath();
      ctx.moveTo(a.x!, a.y!);
      ctx.lineTo(b.x!, b.y!);
      ctx.strokeStyle = gradient;
      ctx.stroke();
    }
    return shown;
  }
  const byPair = new Map<number, Ends[]>();
  for (const ends of shown) {
    const key = TYPE_INDEX.get(ends[0].type)! * GALAXY_TYPES.length + TYPE_INDEX.get(ends[1].type)!;
    const group = byPair.get(key);
    if (group) group.push(ends);
    else byPair.set(key, [ends]);
  }
  for (const [key, group] of byPair) {
    const colours = STEP_COLOURS[Math.floor(key / GALAXY_TYPES.length)][key % GALAXY_TYPES.length];
    for (let step = 0; step < LINK_STEPS; step++) {
      const from = step / LINK_STEPS;
      const to = (step + 1) / LINK_STEPS;
      ctx.beginPath();
      for (const [a, b] of group) {
        const dx = b.x! - a.x!, dy = b.y! - a.y!;
        ctx.moveTo(a.x! + dx * from, a.y! + dy * from);
        ctx.lineTo(a.x! + dx * to, a.y! + dy * to);
      }
      ctx.strokeStyle = colours[step];
      ctx.stroke();
    }
  }
  return shown;
}

function drawParticles(ctx: CanvasRenderingContext2D, shown: readonly Ends[], box: ViewBox, options: SceneOptions) {
  const r = PARTICLE_WIDTH / 2 / Math.sqrt(options.zoom);
  // Under a pixel and a half a disc and a square of the same area look alike; squares cost
  // far less. Either way all the particles are one path and one fill: a call per particle
  // (ten thousand at the cap) cost more than the filling.
  const specks = r * box.pixels < 1.5;
  const side = r * Math.sqrt(Math.PI);
  ctx.fillStyle = PARTICLE_COLOUR;
  ctx.beginPath();
  for (const [a, b] of shown) {
    for (let i = 0; i < PARTICLES_PER_LINK; i++) {
      const t = (options.particlePhase + i / PARTICLES_PER_LINK) % 1;
      const x = a.x! + (b.x! - a.x!) * t;
      const y = a.y! + (b.y! - a.y!) * t;
      if (specks) {
        ctx.rect(x - side / 2, y - side / 2, side, side);
      } else {
        ctx.moveTo(x + r, y);
        ctx.arc(x, y, r, 0, 2 * Math.PI);
      }
    }
  }
  ctx.fill();
}

interface ShownNode {
  node: PlacedNode;
  r: number;
  mark: boolean;
}

function drawNodes(ctx: CanvasRenderingContext2D, nodes: readonly PlacedNode[], box: ViewBox, options: SceneOptions) {
  const { zoom, marked } = options;
  const f = labelSize(zoom);
  const shown: ShownNode[] = [];
  for (const node of nodes) {
    const { x, y } = node;
    if (!finite(x) || !finite(y)) continue;
    const r = nodeRadius(node, zoom);
    if (inView(box, x, y, MARKED_GLOW * r + 3 * f)) shown.push({ node, r, mark: marked.has(node.id) });
  }

  // Small nodes first, as unscaled images on whole device pixels; then, over them, the
  // hovered and selected nodes and any too large for an image, drawn exactly.
  const m = ctx.getTransform();
  const exact: ShownNode[] = [];
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  for (const entry of shown) {
    const { node, r, mark } = entry;
    const image = mark ? null : sprite(node.type, r * box.pixels);
    if (!image) {
      exact.push(entry);
      continue;
    }
    ctx.drawImage(image.image, Math.round(m.a * node.x! + m.e) - image.half, Math.round(m.d * node.y! + m.f) - image.half);
  }
  ctx.restore();
  for (const { node, r, mark } of exact) paintNode(ctx, node.type, node.x!, node.y!, r, mark, zoom);

  drawLabels(ctx, shown, options);
}

function drawLabels(ctx: CanvasRenderingContext2D, shown: ShownNode[], options: SceneOptions) {
  const { zoom, fontFamily } = options;
  const f = labelSize(zoom);
  const labelled = zoom > 0.5 ? shown : shown.filter((entry) => entry.mark);
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  for (const bold of [false, true]) {
    const group = labelled.filter((entry) => entry.mark === bold);
    if (group.length === 0) continue;
    ctx.font = `${bold ? 'bold ' : ''}${f}px ${fontFamily}`;
    ctx.fillStyle = 'rgba(0, 0, 0, 0.8)';
    for (const { node, r } of group) ctx.fillText(node.name, node.x! + 0.5, node.y! + r + f + 0.5);
    ctx.fillStyle = '#ffffff';
    for (const { node, r } of group) ctx.fillText(node.name, node.x!, node.y! + r + f);
  }

  if (zoom > 0.8) {
    ctx.font = `${0.8 * f}px ${fontFamily}`;
    ctx.fillStyle = '#94a3b8';
    for (const { node, r, mark } of shown) {
      if (mark && node.valueLabel !== undefined) ctx.fillText(node.valueLabel, node.x!, node.y! + r + 2.5 * f);
    }
  }
}

/** How long the view must stand still after a pan or zoom before the scene is drawn afresh. */
export const GESTURE_PAUSE_MS = 150;

// Once the graph has settled, the links and the nodes are kept as two images and each
// frame only moves the particles between them. While the view is panned or zoomed the
// kept images follow the gesture (scaled and moved with it); the scene is drawn afresh
// under the new view once the gesture pauses.
interface Still {
  /** What the images show: positions, marks, font and canvas size. */
  content: string;
  /** The canvas transform they were drawn under. */
  transform: DOMMatrix;
  links: HTMLCanvasElement;
  nodes: HTMLCanvasElement;
  shownLinks: Ends[];
}
let still: Still | null = null;
let lastView = '';
let viewChangedAt = 0;

function contentKey(ctx: CanvasRenderingContext2D, nodes: readonly PlacedNode[], options: SceneOptions): string {
  let sum = 0;
  for (let i = 0; i < nodes.length; i++) sum += (nodes[i].x ?? 0) * (i + 1) + (nodes[i].y ?? 0) * (i + 2);
  return [ctx.canvas.width, ctx.canvas.height, nodes.length, sum, options.fontFamily, [...options.marked].join('|')].join(',');
}

function viewKey(m: DOMMatrix): string {
  return [m.a, m.b, m.c, m.d, m.e, m.f].join(',');
}

function layer(ctx: CanvasRenderingContext2D, draw: (layerCtx: CanvasRenderingContext2D) => void): HTMLCanvasElement | null {
  const canvas = document.createElement('canvas');
  canvas.width = ctx.canvas.width;
  canvas.height = ctx.canvas.height;
  const layerCtx = canvas.getContext('2d');
  if (!layerCtx) return null;
  layerCtx.setTransform(ctx.getTransform());
  draw(layerCtx);
  return canvas;
}

/** Draws a kept image made under `from` as the canvas's current transform `to` shows it. */
function blit(ctx: CanvasRenderingContext2D, image: HTMLCanvasElement, from: DOMMatrix, to: DOMMatrix) {
  const scale = to.a / from.a;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (scale === 1 && from.e === to.e && from.f === to.f) ctx.drawImage(image, 0, 0);
  else ctx.drawImage(image, to.e - scale * from.e, to.f - scale * from.f, image.width * scale, image.height * scale);
  ctx.restore();
}

function drawAll(ctx: CanvasRenderingContext2D, nodes: readonly PlacedNode[], links: readonly PlacedLink[], box: ViewBox, options: SceneOptions) {
  const shownLinks = drawLinks(ctx, links, box, options.zoom);
  drawParticles(ctx, shownLinks, box, options);
  drawNodes(ctx, nodes, box, options);
}

/** Draws the links, their particles and the nodes in view, in that order. */
export function drawScene(
  ctx: CanvasRenderingContext2D,
  nodes: readonly PlacedNode[],
  links: readonly PlacedLink[],
  options: SceneOptions,
): void {
  const box = viewBox(ctx);
  const transform = ctx.getTransform();
  const now = performance.now();
  const view = viewKey(transform);
  if (view !== lastView) {
    lastView = view;
    viewChangedAt = now;
  }
  ctx.save();
  if (!options.settled) {
    // Moving: drawn directly, and the kept images are dropped.
    still = null;
    drawAll(ctx, nodes, links, box, options);
    ctx.restore();
    return;
  }
  const content = contentKey(ctx, nodes, options);
  if (still && still.content !== content) still = null;
  // The view moved and has been still since: the kept images are drawn afresh under it.
  if (still && now - viewChangedAt >= GESTURE_PAUSE_MS && viewKey(still.transform) !== view) still = null;
  if (!still) {
    let shownLinks: Ends[] = [];
    const linkImage = layer(ctx, (layerCtx) => (shownLinks = drawLinks(layerCtx, links, box, options.zoom)));
    const nodeImage = layer(ctx, (layerCtx) => drawNodes(layerCtx, nodes, box, options));
    if (linkImage && nodeImage) still = { content, transform, links: linkImage, nodes: nodeImage, shownLinks };
  }
  const kept = still;
  if (kept) {
    blit(ctx, kept.links, kept.transform, transform);
    drawParticles(ctx, kept.shownLinks, box, options);
    blit(ctx, kept.nodes, kept.transform, transform);
  } else {
    drawAll(ctx, nodes, links, box, options);
  }
  ctx.restore();
}

/**
 * The node under a point of the graph: the nearest whose hit disc (the hit radius, and
 * `slack` more for the edge's pixel) holds it, or null. A plain scan: for 5,000 nodes it
 * costs microseconds, where painting every node's disc on a hidden canvas to read one
 * pixel back held the page for tens of milliseconds each time the nodes moved.
 */
export function nodeAt<T extends PlacedNode>(nodes: readonly T[], x: number, y: number, slack = 0): T | null {
  const reach = HIT_RADIUS + slack;
  let best: T | null = null;
  let bestDistance = reach * reach;
  for (const node of nodes) {
    if (!finite(node.x) || !finite(node.y)) continue;
    const dx = node.x - x, dy = node.y - y;
    const distance = dx * dx + dy * dy;
    if (distance <= bestDistance) {
      best = node;
      bestDistance = distance;
    }
  }
  return best;
}

/** The area that picks `node` on the renderer's hidden canvas (which starts a node drag):
 *  a disc of the hit radius in the node's own colour. */
export function paintHitArea(node: PlacedNode, colour: string, ctx: CanvasRenderingContext2D): void {
  if (!finite(node.x) || !finite(node.y)) return;
  ctx.beginPath();
  ctx.arc(node.x, node.y, HIT_RADIUS, 0, 2 * Math.PI);
  ctx.fillStyle = colour;
  ctx.fill();
}
