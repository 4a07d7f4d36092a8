// The galaxy's force simulation on flat typed arrays: link springs, a many-body charge
// approximated with a Barnes–Hut quadtree, and centring, with the usual velocity-Verlet
// style step (velocities decayed, then added to the positions). Same forces and the same
// settings as the renderer's own simulation, but without an object per node and per
// quadtree cell: a tick of 5,000 nodes took 10-25 ms with objects and a few ms here.

/** Node strength of the charge (negative: nodes push each other apart). */
const CHARGE = -30;
const LINK_DISTANCE = 30;
/** Closer than this (squared) two nodes push as if this far apart, so that they never fly off. */
const DISTANCE_MIN2 = 1;
const INITIAL_RADIUS = 10;
const INITIAL_ANGLE = Math.PI * (3 - Math.sqrt(5));
/** A cell with at most this many nodes is a leaf; its nodes push one by one when it is near. */
const LEAF_SIZE = 4;
/** Below this cell size the nodes are (nearly) on one spot: no further splitting. */
const MIN_CELL = 1e-6;

export interface SimulationSettings {
  velocityDecay: number;
  alphaDecay: number;
  /** Barnes–Hut accuracy: a cell of width w at distance l acts as one body when w / l < theta. */
  theta: number;
}

// A small linear congruential generator, so that a layout is the same from run to run.
function randomSource(seed = 1) {
  let s = seed;
  return () => ((s = (1664525 * s + 1013904223) % 4294967296) / 4294967296);
}

export class GalaxySimulation {
  readonly count: number;
  readonly x: Float64Array;
  readonly y: Float64Array;
  private readonly vx: Float64Array;
  private readonly vy: Float64Array;
  /** A node held in place (by a drag) has finite fx and fy; NaN otherwise. */
  private readonly fx: Float64Array;
  private readonly fy: Float64Array;
  private readonly source: Int32Array;
  private readonly target: Int32Array;
  private readonly bias: Float64Array;
  private readonly strength: Float64Array;
  alpha = 1;
  alphaTarget = 0;
  private readonly velocityKeep: number;
  private readonly alphaDecay: number;
  private readonly theta2: number;
  private readonly random = randomSource();

  // The quadtree, rebuilt each tick: cells in flat arrays, the nodes of cell c being
  // order[start[c] .. end[c]); an inner cell's four children are child[c] .. child[c] + 3.
  private order: Int32Array;
  private cellX = new Float64Array(0);
  private cellY = new Float64Array(0);
  private cellCount = new Int32Array(0);
  private cellSize = new Float64Array(0);
  private cellStart = new Int32Array(0);
  private cellEnd = new Int32Array(0);
  private cellChild = new Int32Array(0);
  private cells = 0;
  private stack = new Int32Array(0);

  /** `links` holds the source and target index of each link, two per link. */
  constructor(count: number, links: Int32Array, settings: SimulationSettings) {
    this.count = count;
    this.x = new Float64Array(count);
    this.y = new Float64Array(count);
    this.vx = new Float64Array(count);
    this.vy = new Float64Array(count);
    this.fx = new Float64Array(count).fill(NaN);
    this.fy = new Float64Array(count).fill(NaN);
    this.velocityKeep = 1 - settings.velocityDecay;
    this.alphaDecay = settings.alphaDecay;
    this.theta2 = settings.theta * settings.theta;
    this.order = new Int32Array(count);
    // Nodes start on a phyllotaxis spiral around the centre.
    for (let i = 0; i < count; i++) {
      const radius = INITIAL_RADIUS * Math.sqrt(0.5 + i);
      const angle = i * INITIAL_ANGLE;
      this.x[i] = radius * Math.cos(angle);
      this.y[i] = radius * Math.sin(angle);
    }
    const valid: number[] = [];
    for (let i = 0; i + 1 < links.length; i += 2) {
      if (links[i] >= 0 && links[i] < count && links[i + 1] >= 0 && links[i + 1] < count) valid.push(links[i], links[i + 1]);
    }
    const n = valid.length / 2;
    this.source = new Int32Array(n);
    this.target = new Int32Array(n);
    this.bias = new Float64Array(n);
    this.strength = new Float64Array(n);
    const degree = new Int32Array(count);
    for (let l = 0; l < n; l++) {
      this.source[l] = valid[2 * l];
      this.target[l] = valid[2 * l + 1];
      degree[this.source[l]]++;
      degree[this.target[l]]++;
    }
    // A link pulls the less connected end more, and a busy node's links are each weaker.
    for (let l = 0; l < n; l++) {
      const s = degree[this.source[l]], t = degree[this.target[l]];
      this.bias[l] = s / (s + t);
      this.strength[l] = 1 / Math.min(s, t);
    }
  }

  hold(index: number, x: number, y: number): void {
    if (index < 0 || index >= this.count) return;
    this.fx[index] = this.x[index] = x;
    this.fy[index] = this.y[index] = y;
  }

  release(index: number): void {
    if (index < 0 || index >= this.count) return;
    this.fx[index] = NaN;
    this.fy[index] = NaN;
  }

  tick(): void {
    this.alpha += (this.alphaTarget - this.alpha) * this.alphaDecay;
    const alpha = this.alpha;
    this.applyLinks(alpha);
    this.applyCharge(alpha);
    this.centre();
    const { x, y, vx, vy, fx, fy, velocityKeep } = this;
    for (let i = 0; i < this.count; i++) {
      if (Number.isNaN(fx[i])) {
        vx[i] *= velocityKeep;
        x[i] += vx[i];
      } else {
        x[i] = fx[i];
        vx[i] = 0;
      }
      if (Number.isNaN(fy[i])) {
        vy[i] *= velocityKeep;
        y[i] += vy[i];
      } else {
        y[i] = fy[i];
        vy[i] = 0;
      }
    }
  }

  private jiggle(): number {
    return (this.random() - 0.5) * 1e-6;
  }

  private applyLinks(alpha: number) {
    const { x, y, vx, vy, source, target, bias, strength } = this;
    for (let l = 0; l < source.length; l++) {
      const s = source[l], t = target[l];
      let dx = x[t] + vx[t] - x[s] - vx[s] || this.jiggle();
      let dy = y[t] + vy[t] - y[s] - vy[s] || this.jiggle();
      const length = Math.sqrt(dx * dx + dy * dy);
      const k = ((length - LINK_DISTANCE) / length) * alpha * strength[l];
      dx *= k;
      dy *= k;
      const b = bias[l];
      vx[t] -= dx * b;
      vy[t] -= dy * b;
      vx[s] += dx * (1 - b);
      vy[s] += dy * (1 - b);
    }
  }

  private centre() {
    const { x, y, count } = this;
    if (count === 0) return;
    let sx = 0, sy = 0;
    for (let i = 0; i < count; i++) {
      sx += x[i];
      sy += y[i];
    }
    sx /= count;
    sy /= count;
    for (let i = 0; i < count; i++) {
      x[i] -= sx;
      y[i] -= sy;
    }
  }

  private grow(cells: number) {
    if (cells <= this.cellX.length) return;
    const size = Math.max(cells, this.cellX.length * 2, 64);
    const more = <T extends Float64Array | Int32Array>(old: T, make: (n: number) => T): T => {
      const next = make(size);
      next.set(old);
      return next;
    };
    this.cellX = more(this.cellX, (n) => new Float64Array(n));
    this.cellY = more(this.cellY, (n) => new Float64Array(n));
    this.cellCount = more(this.cellCount, (n) => new Int32Array(n));
    this.cellSize = more(this.cellSize, (n) => new Float64Array(n));
    this.cellStart = more(this.cellStart, (n) => new Int32Array(n));
    this.cellEnd = more(this.cellEnd, (n) => new Int32Array(n));
    this.cellChild = more(this.cellChild, (n) => new Int32Array(n));
  }

  private buildTree() {
    const { x, y, count, order } = this;
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (let i = 0; i < count; i++) {
      order[i] = i;
      if (x[i] < x0) x0 = x[i];
      if (x[i] > x1) x1 = x[i];
      if (y[i] < y0) y0 = y[i];
      if (y[i] > y1) y1 = y[i];
    }
    this.cells = 0;
    this.grow(1);
    this.cells = 1;
    this.fillCell(0, 0, count, x0, y0, Math.max(x1 - x0, y1 - y0, MIN_CELL));
  }

  /** Makes cell `c` of the nodes order[start..end) inside the square at (x0, y0) of side `size`. */
  private fillCell(c: number, start: number, end: number, x0: number, y0: number, size: number) {
    const { x, y, order } = this;
    this.cellStart[c] = start;
    this.cellEnd[c] = end;
    this.cellCount[c] = end - start;
    this.cellSize[c] = size;
    this.cellChild[c] = -1;
    if (end - start <= LEAF_SIZE || size < MIN_CELL) {
      let sx = 0, sy = 0;
      for (let k = start; k < end; k++) {
        sx += x[order[k]];
        sy += y[order[k]];
      }
      const n = Math.max(end - start, 1);
      this.cellX[c] = sx / n;
      this.cellY[c] = sy / n;
      return;
    }
    const half = size / 2, xm = x0 + half, ym = y0 + half;
    // Split the nodes into the top and bottom halves, then each of those into left and right.
    const split = (from: number, to: number, low: (i: number) => boolean) => {
      let a = from, b = to - 1;
      while (a <= b) {
        if (low(order[a])) a++;
        else {
          const swap = order[a];
          order[a] = order[b];
          order[b--] = swap;
        }
      }
      return a;
    };
    const mid = split(start, end, (i) => y[i] < ym);
    const topMid = split(start, mid, (i) => x[i] < xm);
    const bottomMid = split(mid, end, (i) => x[i] < xm);
    const first = this.cells;
    this.grow(first + 4);
    this.cells += 4;
    this.cellChild[c] = first;
    this.fillCell(first, start, topMid, x0, y0, half);
    this.fillCell(first + 1, topMid, mid, xm, y0, half);
    this.fillCell(first + 2, mid, bottomMid, x0, ym, half);
    this.fillCell(first + 3, bottomMid, end, xm, ym, half);
    let sx = 0, sy = 0;
    for (let k = first; k < first + 4; k++) {
      sx += this.cellX[k] * this.cellCount[k];
      sy += this.cellY[k] * this.cellCount[k];
    }
    this.cellX[c] = sx / (end - start);
    this.cellY[c] = sy / (end - start);
  }

  private applyCharge(alpha: number) {
    const { x, y, vx, vy, count, order, theta2 } = this;
    if (count < 2) return;
    this.buildTree();
    const { cellX, cellY, cellCount, cellSize, cellStart, cellEnd, cellChild } = this;
    if (this.stack.length < this.cells) this.stack = new Int32Array(this.cells);
    const stack = this.stack;
    const push = CHARGE * alpha;
    for (let i = 0; i < count; i++) {
      const xi = x[i], yi = y[i];
      let fxi = 0, fyi = 0;
      let top = 0;
      stack[top++] = 0;
      while (top > 0) {
        const c = stack[--top];
        const n = cellCount[c];
        if (n === 0) continue;
        let dx = cellX[c] - xi, dy = cellY[c] - yi;
        let l = dx * dx + dy * dy;
        const w = cellSize[c];
        if ((w * w) / theta2 < l) {
          // Far enough: the whole cell pushes from its centre of mass.
          if (dx === 0) { dx = this.jiggle(); l += dx * dx; }
          if (dy === 0) { dy = this.jiggle(); l += dy * dy; }
          if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
          const k = (push * n) / l;
          fxi += dx * k;
          fyi += dy * k;
          continue;
        }
        const child = cellChild[c];
        if (child >= 0) {
          stack[top++] = child;
          stack[top++] = child + 1;
          stack[top++] = child + 2;
          stack[top++] = child + 3;
          continue;
        }
        for (let k = cellStart[c]; k < cellEnd[c]; k++) {
          const j = order[k];
          if (j === i) continue;
          let ex = x[j] - xi, ey = y[j] - yi;
          let m = ex * ex + ey * ey;
          if (ex === 0) { ex = this.jiggle(); m += ex * ex; }
          if (ey === 0) { ey = this.jiggle(); m += ey * ey; }
          if (m < DISTANCE_MIN2) m = Math.sqrt(DISTANCE_MIN2 * m);
          fxi += (ex * push) / m;
          fyi += (ey * push) / m;
        }
      }
      vx[i] += fxi;
      vy[i] += fyi;
    }
  }
}
