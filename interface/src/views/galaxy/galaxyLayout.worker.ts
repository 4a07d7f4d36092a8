// The galaxy's force simulation, off the page's thread: the renderer's forces (links,
// many-body charge, centring; see galaxySimulation.ts) over the graph's nodes, ticked
// as fast as the worker can.
// The positions are sent back at most once a frame from the end of the warm-up on, so
// the graph is first shown spread out rather than as the starting tangle. A dragged
// node is held where the pointer is, and the simulation kept warm meanwhile, as the
// renderer does.
import type { LayoutReply, LayoutRequest } from './galaxyLayoutMessages';
import { GalaxySimulation } from './galaxySimulation';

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
let simulation: GalaxySimulation | null = null;
let ticks = 0;
let ticksLeft = 0;
let warmupLeft = 0;
let lastSent = 0;
let running = false;
let startedAt = 0;
// A coarser Barnes–Hut approximation than the usual 0.9: a third of the work per tick
// for 5,000 nodes, and a layout of the same spread.
const THETA = 1.5;

function send(done: boolean) {
  const count = simulation?.count ?? 0;
  const xy = new Float64Array(count * 2);
  if (simulation) {
    const { x, y } = simulation;
    for (let i = 0; i < count; i++) {
      xy[2 * i] = x[i];
      xy[2 * i + 1] = y[i];
    }
  }
  lastSent = performance.now();
  scope.postMessage({ generation, xy, done }, [xy.buffer]);
}

function step() {
  if (!running || !simulation) return;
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
      simulation = new GalaxySimulation(data.count, data.links, { velocityDecay: data.velocityDecay, alphaDecay: data.alphaDecay, theta: THETA });
      run();
      break;
    }
    case 'hold': {
      if (!simulation || data.generation !== generation) return;
      simulation.hold(data.index, data.x, data.y);
      simulation.alphaTarget = 0.3;
      run();
      break;
    }
    case 'release': {
      if (!simulation || data.generation !== generation) return;
      simulation.release(data.index);
      simulation.alphaTarget = 0;
      run();
      break;
    }
    case 'stop':
      running = false;
      break;
  }
};
