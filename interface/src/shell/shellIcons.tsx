// The navigation bar's, the settings panel's and the update dialog's icons, drawn as
// SVG: a stock Debian desktop has no font for most symbol characters.
import type { ReactElement } from 'react';
import { iconProps } from '../tools/toolIcons';

const props = { ...iconProps, focusable: false } as const;

export type ShellIcon = (size?: { size?: number }) => ReactElement;

const icon =
  (paths: ReactElement): ShellIcon =>
  ({ size = 14 } = {}) => (
    <svg {...props} width={size} height={size}>
      {paths}
    </svg>
  );

export const TreeIcon = icon(
  <>
    <path d="M4 5h6M8 12h6M8 19h6M4 5v14h4M4 12h4" />
    <circle cx="18" cy="12" r="1" />
    <circle cx="18" cy="19" r="1" />
  </>,
);

export const GraphIcon = icon(
  <>
    <circle cx="12" cy="12" r="2.5" />
    <circle cx="5" cy="5" r="1.8" />
    <circle cx="19" cy="6" r="1.8" />
    <circle cx="6" cy="19" r="1.8" />
    <circle cx="19" cy="18" r="1.8" />
    <path d="M6.4 6.4l3.8 3.8M17.5 7.2l-3.6 3.3M7.4 17.6l2.9-3.9M17.4 16.6l-3.5-2.7" />
  </>,
);

export const NodeIcon = icon(
  <>
    <rect x="3" y="3" width="8" height="6" rx="1.5" />
    <rect x="13" y="15" width="8" height="6" rx="1.5" />
    <path d="M7 9v4a2 2 0 0 0 2 2h4" />
  </>,
);

export const TableIcon = icon(
  <>
    <rect x="3" y="4" width="18" height="16" rx="2" />
    <path d="M3 10h18M3 15h18M9 4v16" />
  </>,
);

export const TextIcon = icon(
  <>
    <path d="M4 6h16M4 10h16M4 14h10M4 18h7" />
  </>,
);

export const StatsIcon = icon(
  <>
    <path d="M4 20V10M10 20V4M16 20v-7M22 20H2" />
  </>,
);

export const FilterIcon = icon(
  <>
    <path d="M3 4h18l-7 8.5V19l-4 2v-8.5z" />
  </>,
);

export const ChevronDownIcon = icon(<path d="M6 9l6 6 6-6" />);

export const CheckMarkIcon = icon(<path d="M20 6 9 17l-5-5" />);

export const GearIcon = icon(
  <>
    <circle cx="12" cy="12" r="3" />
    <path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z" />
  </>,
);

export const SunIcon = icon(
  <>
    <circle cx="12" cy="12" r="4" />
    <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
  </>,
);

export const MoonIcon = icon(<path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8z" />);

export const FontIcon = icon(<path d="M4 20 10 4h1l6 16M6.5 14h8M17 20h4" />);

export const GlobeIcon = icon(
  <>
    <circle cx="12" cy="12" r="9" />
    <path d="M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18" />
  </>,
);

export const RefreshIcon = icon(
  <>
    <path d="M20 11a8 8 0 0 0-14.7-4.4L4 8M4 4v4h4M4 13a8 8 0 0 0 14.7 4.4L20 16M20 20v-4h-4" />
  </>,
);

export const ChevronLeftIcon = icon(<path d="M15 6l-6 6 6 6" />);

export const DownloadIcon = icon(<path d="M12 3v12M7 10l5 5 5-5M4 19h16" />);

export const CloseIcon = icon(<path d="M6 6l12 12M18 6 6 18" />);

export const SearchIcon = icon(
  <>
    <circle cx="11" cy="11" r="7" />
    <path d="m20 20-4-4" />
  </>,
);

export const KeyboardIcon = icon(
  <>
    <rect x="2" y="6" width="20" height="12" rx="2" />
    <path d="M6 10h.01M10 10h.01M14 10h.01M18 10h.01M7 14h10" />
  </>,
);
