// Runs the diagram's layout in a worker; where no worker can be started, or the worker
// fails, the layout runs here instead.
import { startBundledWorker } from '../bundledWorker';
import { layoutBoxes, layoutInput, type LayoutBox, type LayoutLink, type Point } from './layout';
import type { CardData, GraphEdgeData } from './nodeGraphCalls';
import layoutWorkerUrl from './layout.worker?worker&url';

export type LayoutRunner = (cards: readonly CardData[], edges: readonly GraphEdgeData[]) => Promise<Map<string, Point>>;

export interface WorkerLayout {
  run: LayoutRunner;
  /** Starts the worker ahead of the first job, and runs a small layout in it so that the layout code is compiled. */
  warm(): void;
  dispose(): void;
}

interface Job {
  boxes: LayoutBox[];
  links: LayoutLink[];
  resolve(corners: Map<string, Point>): void;
  reject(error: unknown): void;
}

function layoutHere(job: Job) {
  try {
    job.resolve(layoutBoxes(job.boxes, job.links));
  } catch (error) {
    job.reject(error);
  }
}

/** A small tree of cards of both shapes, laid out once when the worker is warmed. */
const WARM_UP = (() => {
  const boxes: LayoutBox[] = Array.from({ length: 60 }, (_, i) => ({ id: `w${i}`, width: i % 3 ? 280 : 976, height: 28 * ((i % 7) + 1) }));
  const links: LayoutLink[] = boxes.slice(1).map((box, i) => ({ source: `w${Math.floor(i / 4)}`, target: box.id }));
  return { boxes, links };
})();

export function createWorkerLayout(start: () => Promise<Worker> = () => startBundledWorker(layoutWorkerUrl)): WorkerLayout {
  let worker: Promise<Worker | null> | null = null;
  let jobs = 0;
  const waiting = new Map<number, Job>();

  const giveUp = () => {
    worker = Promise.resolve(null);
    const left = [...waiting.values()];
    waiting.clear();
    left.forEach(layoutHere);
  };

  const ready = (): Promise<Worker | null> => {
    worker ??= start().then(
      (started) => {
        started.onmessage = ({ data }: MessageEvent<{ id: number; corners: [string, Point][] }>) => {
          waiting.get(data.id)?.resolve(new Map(data.corners));
          waiting.delete(data.id);
        };
        started.onerror = (event) => {
          event.preventDefault();
          started.terminate();
          giveUp();
        };
        return started;
      },
      () => null,
    );
    return worker;
  };

  return {
    async run(cards, edges) {
      const { boxes, links } = layoutInput(cards, edges);
      const started = await ready();
      return new Promise((resolve, reject) => {
        const job = { boxes, links, resolve, reject };
        if (!started) return layoutHere(job);
        const id = ++jobs;
        waiting.set(id, job);
        started.postMessage({ id, boxes, links });
      });
    },
    warm() {
      if (worker) return;
      void ready().then((started) => {
        if (!started) return;
        const { boxes, links } = WARM_UP;
        const id = ++jobs;
        waiting.set(id, { boxes, links, resolve: () => {}, reject: () => {} });
        started.postMessage({ id, boxes, links });
      });
    },
    dispose() {
      void worker?.then((started) => started?.terminate());
      worker = Promise.resolve(null);
      waiting.clear();
    },
  };
}

let shared: WorkerLayout | null = null;

/** The one layout worker of the page, started on first use and kept: the view comes and goes with its tab. */
export function sharedWorkerLayout(): WorkerLayout {
  shared ??= createWorkerLayout();
  return shared;
}
