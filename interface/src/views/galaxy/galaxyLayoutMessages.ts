// What the page and the galaxy's simulation worker say to each other.
export type LayoutRequest =
  | {
      kind: 'start';
      generation: number;
      count: number;
      /** Source and target node indices, two per link. */
      links: Int32Array;
      ticks: number;
      /** Ticks run before the first positions are sent. */
      warmupTicks: number;
      velocityDecay: number;
      alphaDecay: number;
    }
  /** A dragged node, held at (x, y) while the simulation stays warm. */
  | { kind: 'hold'; generation: number; index: number; x: number; y: number }
  | { kind: 'release'; generation: number; index: number }
  | { kind: 'stop' };

export interface LayoutReply {
  generation: number;
  /** x and y of every node, in node order. */
  xy: Float64Array;
  /** The simulation has run its ticks and stopped. */
  done: boolean;
}
