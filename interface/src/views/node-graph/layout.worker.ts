// Lays the diagram out off the page's thread: a diagram of 250 big cards took dagre
// long enough to hold the window while the diagram first appeared.
import { layoutBoxes, type LayoutBox, type LayoutLink } from './layout';

interface LayoutJob {
  id: number;
  boxes: LayoutBox[];
  links: LayoutLink[];
}

const scope = self as unknown as {
  postMessage(message: unknown): void;
  onmessage: ((event: MessageEvent<LayoutJob>) => void) | null;
};

scope.onmessage = ({ data }) => {
  const corners = layoutBoxes(data.boxes, data.links);
  scope.postMessage({ id: data.id, corners: Array.from(corners) });
};
