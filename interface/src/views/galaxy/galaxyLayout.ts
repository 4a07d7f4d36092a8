// The page's side of the galaxy's simulation worker: starts a layout per graph, keeps
// the newest positions it sent, and copies them into the renderer's nodes each frame.
import { startBundledWorker } from '../bundledWorker';
import type { LayoutReply, LayoutRequest } from './galaxyLayoutMessages';
import layoutWorkerUrl from './galaxyLayout.worker?worker&url';

export interface LayoutSettings {
  ticks: number;
  warmupTicks: number;
  velocityDecay: number;
  alphaDecay: number;
}

interface Positioned {
  id: string;
  x?: number;
  y?: number;
  fx?: number;
  fy?: number;
}

interface Linked {
  source?: unknown;
  target?: unknown;
}

function endId(end: unknown): string | undefined {
  if (typeof end === 'string') return end;
  if (end && typeof end === 'object' && 'id' in end) return String((end as { id: unknown }).id);
  return undefined;
}

export class GalaxyLayout {
  private worker: Promise<Worker> | null = null;
  private generation = 0;
  private latest: LayoutReply | null = null;
  private appliedDone = false;
  /** Set when the worker could not be started: the renderer then lays the graph out itself. */
  failed = false;

  constructor(
    private readonly onFailure: () => void,
    private readonly start: () => Promise<Worker> = () => startBundledWorker(layoutWorkerUrl),
  ) {}

  /** Starts the worker ahead of the first graph, so that its start-up is not the graph's wait. */
  prepare(): void {
    if (!this.failed) this.started();
  }

  private started(): Promise<Worker> {
    if (!this.worker) {
      this.worker = this.start();
      this.worker.then(
        (worker) => {
          worker.onmessage = ({ data }: MessageEvent<LayoutReply>) => {
            if (data.generation === this.generation) this.latest = data;
          };
          worker.onerror = () => this.fail();
        },
        () => this.fail(),
      );
    }
    return this.worker;
  }

  private post(message: LayoutRequest, transfer: Transferable[] = []) {
    if (this.failed) return;
    void this.started().then((worker) => worker.postMessage(message, transfer)).catch(() => {});
  }

  private fail() {
    if (this.failed) return;
    this.failed = true;
    this.onFailure();
  }

  /** Lays out a new graph; positions of the previous one are dropped. */
  layout(nodes: readonly Positioned[], links: readonly Linked[], settings: LayoutSettings): void {
    this.generation++;
    this.latest = null;
    this.appliedDone = false;
    const index = new Map(nodes.map((node, i) => [node.id, i]));
    const pairs = new Int32Array(links.length * 2);
    let used = 0;
    for (const link of links) {
      const source = index.get(endId(link.source) ?? '');
      const target = index.get(endId(link.target) ?? '');
      if (source === undefined || target === undefined) continue;
      pairs[used++] = source;
      pairs[used++] = target;
    }
    const packed = pairs.slice(0, used);
    this.post({ kind: 'start', generation: this.generation, count: nodes.length, links: packed, ...settings }, [packed.buffer]);
  }

  /**
   * Moves `nodes` to the newest positions (a node held by a drag stays where the pointer
   * put it). True once, on the frame that shows the finished layout.
   */
  apply(nodes: Positioned[]): boolean {
    const reply = this.latest;
    if (!reply || reply.xy.length !== nodes.length * 2) return false;
    const { xy } = reply;
    for (let i = 0; i < nodes.length; i++) {
      const node = nodes[i];
      if (node.fx !== undefined && node.fx !== null) continue;
      node.x = xy[2 * i];
      node.y = xy[2 * i + 1];
    }
    if (!reply.done || this.appliedDone) return false;
    this.appliedDone = true;
    return true;
  }

  /** The worker has sent positions for the current graph (its warm-up is over). */
  get placed(): boolean {
    return this.latest !== null;
  }

  /** The newest positions are the finished layout's (nothing is being dragged). */
  get settled(): boolean {
    return this.latest?.done === true;
  }

  hold(index: number, x: number, y: number): void {
    this.appliedDone = true;
    this.post({ kind: 'hold', generation: this.generation, index, x, y });
  }

  release(index: number): void {
    this.post({ kind: 'release', generation: this.generation, index });
  }

  dispose(): void {
    const worker = this.worker;
    this.worker = null;
    this.failed = true;
    void worker?.then((w) => w.terminate()).catch(() => {});
  }
}
