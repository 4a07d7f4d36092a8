// The galaxy view's icons, drawn as SVG (no symbol font is assumed).
const common = { width: 16, height: 16, viewBox: '0 0 24 24', fill: 'none', stroke: 'currentColor', strokeWidth: 2, 'aria-hidden': true } as const;

export const ZoomInIcon = () => (
  <svg {...common}><circle cx="11" cy="11" r="7" /><path d="M21 21l-4.3-4.3M11 8v6M8 11h6" /></svg>
);
export const ZoomOutIcon = () => (
  <svg {...common}><circle cx="11" cy="11" r="7" /><path d="M21 21l-4.3-4.3M8 11h6" /></svg>
);
export const FitIcon = () => (
  <svg {...common}><path d="M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5" /></svg>
);
export const StatsIcon = () => (
  <svg {...common}><path d="M4 20V10M10 20V4M16 20v-7M22 20H2" /></svg>
);
export const CloseIcon = () => (
  <svg {...common} width={12} height={12}><path d="M6 6l12 12M18 6L6 18" /></svg>
);
/** A small spiral galaxy for the empty states. */
export const GalaxyIcon = () => (
  <svg width="64" height="64" viewBox="0 0 64 64" aria-hidden="true" className="qn-galaxy-icon">
    <ellipse cx="32" cy="32" rx="28" ry="12" fill="none" stroke="#a78bfa" strokeWidth="2" transform="rotate(-25 32 32)" />
    <ellipse cx="32" cy="32" rx="18" ry="7" fill="none" stroke="#60a5fa" strokeWidth="2" transform="rotate(20 32 32)" />
    <circle cx="32" cy="32" r="5" fill="#f472b6" />
    <circle cx="10" cy="18" r="1.5" fill="#ffffff" />
    <circle cx="54" cy="46" r="1.5" fill="#ffffff" />
    <circle cx="50" cy="12" r="1" fill="#ffffff" />
  </svg>
);
