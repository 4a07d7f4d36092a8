import type { ReactNode } from 'react';
import { NavigationBar } from './NavigationBar';

/** Every screen: the navigation bar on top, the screen's own content below. */
export function ScreenFrame({ name, children }: { name: string; children?: ReactNode }) {
  return (
    <div className="qn-screen" data-testid={`screen-${name}`}>
      <NavigationBar />
      <main className="qn-screen-main">{children}</main>
    </div>
  );
}
