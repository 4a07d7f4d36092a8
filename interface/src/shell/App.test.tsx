import { act, cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { toast } from 'react-toastify';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../testing/fakeHost';
import { workspaceStore } from '../workspace/workspaceStore';
import { AppRoutes } from './App';
import { notify } from './notify';
import { ROUTES } from './routes';
import { VIEW_TAB_SESSION_KEY } from './stores';

let host: FakeHost | null = null;
afterEach(() => {
  cleanup();
  host?.uninstall();
  host = null;
  window.sessionStorage.clear();
});

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function renderAt(route: string) {
  return render(
    <MemoryRouter initialEntries={[route]}>
      <AppRoutes />
    </MemoryRouter>,
  );
}

const TOOL_LINKS: Record<string, string> = {
  '/': 'nav-viewer',
  '/json-diff': 'nav-diff',
  '/json-schema': 'nav-schema',
  '/jwt-decoder': 'nav-jwt',
};

describe('screens', () => {
  it.each(ROUTES.map((r) => [r.path, r.name]))('%s shows its screen with the navigation bar', (path, name) => {
    renderAt(path);
    expect(screen.getByTestId(`screen-${name}`)).toBeTruthy();
    expect(screen.getByTestId('navigation-bar')).toBeTruthy();
    for (const id of Object.values(TOOL_LINKS)) expect(screen.getByTestId(id)).toBeTruthy();
    const link = TOOL_LINKS[path];
    if (link) {
      expect(screen.getByTestId(link).getAttribute('aria-current')).toBe('page');
    } else {
      // The other screens live in the More dropdown, which marks the current one.
      act(() => screen.getByTestId('nav-more').click());
      expect(screen.getByTestId(`nav-${name}`).getAttribute('aria-current')).toBe('page');
    }
  });

  it('sends an unknown route to the workspace', () => {
    renderAt('/nowhere');
    expect(screen.getByTestId('screen-workspace')).toBeTruthy();
  });

  it('shows the version and the core failure outside the desktop window', async () => {
    host = installFakeHost({ desktop_app_version: () => '0.1.8', set_window_title: () => null, get_launch_file_path: () => null });
    renderAt('/');
    await settle();
    expect(screen.getByTestId('app-version').textContent).toBe('0.1.8');
    expect(screen.getByTestId('core-error').textContent).toMatch(/only available inside the desktop window/);
  });
});

describe('native menu events', () => {
  it('goes to the route a navigate event names, ignoring payloads without a leading slash', async () => {
    host = installFakeHost();
    renderAt('/');
    await settle();
    act(() => host!.emit('quillon://navigate', 'json-diff'));
    expect(screen.getByTestId('screen-workspace')).toBeTruthy();
    act(() => host!.emit('quillon://navigate', '/json-diff'));
    expect(screen.getByTestId('screen-json-diff')).toBeTruthy();
    await settle();
    act(() => host!.emit('quillon://navigate', '/compare-view'));
    expect(screen.getByTestId('screen-compare-view')).toBeTruthy();
  });

  it('parks a view-tab request from a tool screen and returns to the workspace', async () => {
    host = installFakeHost();
    renderAt('/json-schema');
    await settle();
    act(() => host!.emit('quillon://view-tab', 'table'));
    expect(screen.getByTestId('screen-workspace')).toBeTruthy();
    // The workspace takes the parked request at its start and performs it.
    await settle();
    expect(window.sessionStorage.getItem(VIEW_TAB_SESSION_KEY)).toBeNull();
    expect(workspaceStore.get().viewType).toBe('table');

    window.sessionStorage.clear();
    await settle();
    act(() => host!.emit('quillon://view-tab', 'tree'));
    expect(window.sessionStorage.getItem(VIEW_TAB_SESSION_KEY)).toBeNull();
  });

  it('drops its subscriptions when it goes away', async () => {
    host = installFakeHost();
    const view = renderAt('/json-types');
    await settle();
    expect(host.subscriberCount('quillon://navigate')).toBe(1);
    view.unmount();
    expect(host.subscriberCount('quillon://navigate')).toBe(0);
    expect(host.subscriberCount('quillon://view-tab')).toBe(0);
  });
});

describe('notifications', () => {
  it('shows info, warning and error, never success', async () => {
    renderAt('/json-diff');
    act(() => {
      notify.info('Please add JSON first!');
      notify.warning('careful');
      notify.error('Invalid JSON: ');
      notify.success('JSON formatted');
      toast.success('raised directly');
    });
    await settle();
    const area = screen.getByTestId('toast-area');
    const shown = Array.from(area.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)')).map(
      (el) => el.textContent,
    );
    expect(shown).toEqual(['Invalid JSON: ', 'careful', 'Please add JSON first!']);
    expect(area.textContent).not.toContain('JSON formatted');
    act(() => toast.dismiss());
  });
});
