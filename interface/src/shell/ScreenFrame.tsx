import type { ReactNode } from 'react';
import { NavigationBar, type NavigationBarProps } from './NavigationBar';

/** Every screen: the navigation bar on top, the screen's own content below. */
export function ScreenFrame({ name, nav, children }: { name: string; nav?: NavigationBarProps; children?: ReactNode }) {
  return (
    <div className="qn-screen" data-testid={`screen-${name}`}>
      <NavigationBar {...nav} />
      <main className="qn-screen-main">{children}</main>
    </div>
  );
}
