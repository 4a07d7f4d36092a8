// The galaxy's sky as one image, drawn under each frame of the graph. As a page
// background under a transparent canvas, the sky's gradients were painted again on
// every frame and cost as much as the whole graph.
let kept: { width: number; height: number; image: HTMLCanvasElement | null } | null = null;

function rings(ctx: CanvasRenderingContext2D, width: number, height: number, cx: number, cy: number, alpha: number, period: number) {
  const reach = Math.hypot(Math.max(cx, width - cx), Math.max(cy, height - cy));
  ctx.strokeStyle = `rgba(255, 255, 255, ${alpha})`;
  ctx.lineWidth = 1;
  ctx.beginPath();
  for (let r = 0.5; r < reach; r += period) {
    ctx.moveTo(cx + r, cy);
    ctx.arc(cx, cy, r, 0, 2 * Math.PI);
  }
  ctx.stroke();
}

/** The sky at `width` × `height` device pixels: the dark radial gradient and a fine ring texture, at 70 % opacity. */
export function skyImage(width: number, height: number): HTMLCanvasElement | null {
  if (kept && kept.width === width && kept.height === height) return kept.image;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  kept = { width, height, image: ctx ? canvas : null };
  if (!ctx || width === 0 || height === 0) return kept.image;
  ctx.globalAlpha = 0.7;
  // An ellipse through the corners, centred: a circle gradient stretched to the view's shape.
  ctx.save();
  ctx.translate(width / 2, height / 2);
  ctx.scale(1, height / width);
  const r = (width / 2) * Math.SQRT2;
  const gradient = ctx.createRadialGradient(0, 0, 0, 0, 0, r);
  gradient.addColorStop(0, 'rgba(15, 23, 42, 0.8)');
  gradient.addColorStop(1, 'rgba(2, 6, 23, 1)');
  ctx.fillStyle = gradient;
  ctx.fillRect(-width / 2, -width / 2, width, width);
  ctx.restore();
  const unit = Math.max(1, Math.round(window.devicePixelRatio || 1));
  rings(ctx, width, height, 0.71 * width, 0.63 * height, 0.025, 4 * unit);
  rings(ctx, width, height, 0.13 * width, 0.27 * height, 0.035, 3 * unit);
  return canvas;
}

/** Draws the sky under the frame about to be drawn. */
export function drawSky(ctx: CanvasRenderingContext2D): void {
  const image = skyImage(ctx.canvas.width, ctx.canvas.height);
  if (!image) return;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(image, 0, 0);
  ctx.restore();
}
