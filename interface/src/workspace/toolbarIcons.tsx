// The workspace toolbar's icons. Drawn as SVG: a stock Debian desktop has no
// font with the clipboard, sparkle or wrench symbols, which came out as boxes.
import type { ReactElement } from 'react';

import { CopyIcon, iconProps } from '../tools/toolIcons';

export { CopyIcon };

export type ToolbarIcon = () => ReactElement;

export const PasteIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <rect x="8" y="2" width="8" height="4" rx="1" />
    <path d="M16 4h2a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h2" />
  </svg>
);

export const BeautifyIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M12 3l1.8 5.2L19 10l-5.2 1.8L12 17l-1.8-5.2L5 10l5.2-1.8z" />
    <path d="M19 17v4M17 19h4" />
  </svg>
);

export const MinifyIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M4 14h6v6M20 10h-6V4M14 10l7-7M3 21l7-7" />
  </svg>
);

export const StringifyIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M7 7H4v5h3v-2a3 3 0 0 1-3 3M17 7h-3v5h3v-2a3 3 0 0 1-3 3" />
  </svg>
);

export const ParseIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M8 3H7a2 2 0 0 0-2 2v5a2 2 0 0 1-2 2 2 2 0 0 1 2 2v5a2 2 0 0 0 2 2h1" />
    <path d="M16 21h1a2 2 0 0 0 2-2v-5a2 2 0 0 1 2-2 2 2 0 0 1-2-2V5a2 2 0 0 0-2-2h-1" />
  </svg>
);

export const PerformanceIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M13 2 3 14h9l-1 8 10-12h-9z" />
  </svg>
);

export const FixIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M14.7 6.3a1 1 0 0 0 0 1.4l1.6 1.6a1 1 0 0 0 1.4 0l3.8-3.8a6 6 0 0 1-7.9 7.9l-6.9 6.9a2.1 2.1 0 0 1-3-3l6.9-6.9a6 6 0 0 1 7.9-7.9z" />
  </svg>
);

export const ClearIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M18 6 6 18M6 6l12 12" />
  </svg>
);

export const ImportIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M12 21V9M7 14l5-5 5 5M4 3h16" />
  </svg>
);

export const ExportIcon: ToolbarIcon = () => (
  <svg {...iconProps}>
    <path d="M12 3v12M7 10l5 5 5-5M4 21h16" />
  </svg>
);
