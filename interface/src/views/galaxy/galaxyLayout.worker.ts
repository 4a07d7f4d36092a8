// The galaxy's force simulation, off the page's thread: the renderer's forces (links,
// many-body charge, centring) over the graph's nodes, ticked as fast as the worker can.
// The positions are sent back at most once a frame from the end of the warm-up on, so
// the graph is first shown spread out rather than as the starting tangle. A dragged
// node is held where the pointer is, and the simulation kept warm meanwhile, as the
// renderer does.
import { forceCenter, forceLink, forceManyBody, forceSimulation } from 'd3-force-3d';
import type { LayoutReply, LayoutRequest } from './galaxyLayoutMessages';

interface SimNode {
  index?: number;
  x?: number;
  y?: number;
  vx?: number;
  vy?: number;
  fx?: number | null;
  fy?: number | null;
}

const SEND_EVERY_MS = 16;
/** The warm-up ends after its ticks or this long, whichever comes first, so that a slow
 *  machine still shows the graph soon. */
const WARM_UP_MS = 600;
/** As the renderer does, the simulation also stops 15 s after it was (re)started. */
const COOL_DOWN_MS = 15_000;
const scope = self as unknown as {
  postMessage(message: LayoutReply, transfer: Transferable[]): void;
  onmessage: ((event: MessageEvent<LayoutRequest>) => void) | null;
};

let generation = -1;
let nodes: SimNode[] = [];
let ticks = 0;
let ticksLeft = 0;
let warmupLeft = 0;
let lastSent = 0;
let running = false;
let startedAt = 0;
const linkForce = forceLink<SimNode, { source: number; target: number }>();
const simulation = forceSimulation<SimNode>([], 2)
  .force('link', linkForce)
  // A coarser Barnes–Hut approximation than the usual 0.9: a third of the work per tick
  // for 5,000 nodes, and a layout of the same spread.
  .force('charge', forceManyBody().theta(1.5))
  .force('center', forceCenter())
  .stop();

function send(done: boolean) {
  const xy = new Float64Array(nodes.length * 2);
  nodes.forEach((node, i) => {
    xy[2 * i] = node.x ?? 0;
    xy[2 * i + 1] = node.y ?? 0;
  });
  lastSent = performance.now();
  scope.postMessage({ generation, xy, done }, [xy.buffer]);
}

function step() {
  if (!running) return;
  const until = performance.now() + SEND_EVERY_MS;
  while (ticksLeft > 0 && performance.now() < until) {
    simulation.tick();
    ticksLeft--;
    warmupLeft--;
  }
  if (ticksLeft <= 0 || performance.now() - startedAt > COOL_DOWN_MS) {
    running = false;
    send(true);
    return;
  }
  const warm = warmupLeft <= 0 || performance.now() - startedAt >= WARM_UP_MS;
  if (warm && performance.now() - lastSent >= SEND_EVERY_MS) send(false);
  // A new task per slice, so that a drag or a new graph is read between slices.
  setTimeout(step, 0);
}

function run() {
  ticksLeft = ticks;
  startedAt = performance.now();
  if (!running) {
    running = true;
    setTimeout(step, 0);
  }
}

scope.onmessage = ({ data }) => {
  switch (data.kind) {
    case 'start': {
      generation = data.generation;
      ticks = data.ticks;
      warmupLeft = data.warmupTicks;
      nodes = Array.from({ length: data.count }, () => ({}));
      const links = [];
      for (let i = 0; i < data.links.length; i += 2) links.push({ source: data.links[i], target: data.links[i + 1] });
      simulation.alpha(1).alphaTarget(0).velocityDecay(data.velocityDecay).alphaDecay(data.alphaDecay).nodes(nodes);
      linkForce.links(links);
      run();
      break;
    }
    case 'hold': {
      const node = nodes[data.index];
      if (!node || data.generation !== generation) return;
      node.fx = node.x = data.x;
      node.fy = node.y = data.y;
      simulation.alphaTarget(0.3);
      run();
      break;
    }
    case 'release': {
      const node = nodes[data.index];
      if (!node || data.generation !== generation) return;
      node.fx = null;
      node.fy = null;
      simulation.alphaTarget(0);
      run();
      break;
    }
    case 'stop':
      running = false;
      break;
  }
};
