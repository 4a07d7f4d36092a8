// The diff screen's own icons (SVG, drawn like the other tool icons).
import { iconProps } from '../toolIcons';

export function TrashIcon() {
  return (
    <svg {...iconProps}>
      <path d="M3 6h18M8 6V4h8v2M19 6l-1 14H6L5 6" />
    </svg>
  );
}

export function GripIcon() {
  return (
    <svg {...iconProps}>
      <path d="M5 9h14M5 15h14" />
    </svg>
  );
}

export function CollapseIcon({ expanded }: { expanded: boolean }) {
  return (
    <svg {...iconProps}>
      <path d={expanded ? 'm6 9 6 6 6-6' : 'm18 15-6-6-6 6'} />
    </svg>
  );
}
