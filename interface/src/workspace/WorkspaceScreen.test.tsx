import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { resetEditorPreferences } from '../editor/EditorPreferences';
import { installFakeHost, type FakeHost } from '../testing/fakeHost';
import { fakeContext } from '../testing/fakeWorkspace';
import { WorkspaceScreen } from './WorkspaceScreen';

// The plain field stands in for the editor component here.
vi.mock('../editor/loadEditor', () => ({
  loadEditor: () => new Promise(() => {}),
  loadedEditor: () => null,
  useEditorLoaded: () => false,
}));

let host: FakeHost | null = null;
afterEach(() => {
  cleanup();
  host?.uninstall();
  host = null;
  window.localStorage.clear();
  window.sessionStorage.clear();
  resetEditorPreferences();
});

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function renderScreen() {
  const env = fakeContext();
  render(
    <MemoryRouter>
      <WorkspaceScreen ctx={env.ctx} />
    </MemoryRouter>,
  );
  return env;
}

const selected = () =>
  screen.getAllByRole('tab').filter((tab) => tab.getAttribute('aria-selected') === 'true').map((tab) => tab.textContent);

describe('workspace screen', () => {
  it('keeps the Text tab on invalid text, stores a picked view, hides the toolbar on Stats and JQ', async () => {
    const { ctx, messages } = renderScreen();
    act(() => ctx.store.setText('bad'));
    await act(async () => screen.getByTestId('tab-graph').click());
    expect(messages()).toEqual(['error: Invalid JSON: Unexpected token at line 1']);
    expect(ctx.store.get()).toMatchObject({ activeTab: 'text', viewType: 'graph' });
    expect(window.localStorage.getItem('json-viewer-view-type')).toBe('graph');
    expect(screen.getByTestId('parse-status').textContent).toBe('Last parse duration: 2ms');

    act(() => ctx.store.setText('{"a":1}'));
    await act(async () => screen.getByTestId('tab-stats').click());
    expect(screen.queryByTestId('toolbar')).toBeNull();
    await act(async () => screen.getByTestId('tab-table').click());
    expect(ctx.store.get().activeTab).toBe('viewer');
    expect(screen.getByTestId('toolbar')).toBeTruthy();
    expect(selected()).toEqual(['Table']);
    await act(async () => screen.getByTestId('tab-jq').click());
    expect(screen.queryByTestId('toolbar')).toBeNull();
  });

  it('shows text and view side by side in dual mode; the divider moves by keyboard and is stored', async () => {
    window.localStorage.setItem('json-viewer-dual-mode', 'true');
    window.localStorage.setItem('json-viewer-dual-split', '0.95');
    resetEditorPreferences();
    const { ctx } = renderScreen();
    await settle();
    expect(ctx.store.get().splitRatio).toBe(0.8);
    ctx.store.update({ activeTab: 'stats' });
    await settle();
    expect(selected()).toEqual(['Tree', 'Text']);
    const divider = screen.getByTestId('split-divider');
    fireEvent.keyDown(divider, { key: 'ArrowLeft' });
    expect(window.localStorage.getItem('json-viewer-dual-split')).toBe('0.78');
    await act(async () => screen.getByTestId('tab-text').click());
    expect(window.localStorage.getItem('json-viewer-dual-mode')).toBe('false');
    expect(screen.queryByTestId('split-divider')).toBeNull();
  });

  it('runs shortcuts before any control, leaving Ctrl+V to a focused text field', async () => {
    const env = renderScreen();
    act(() => env.ctx.store.setText('[1]'));
    fireEvent.keyDown(window, { key: 'l', ctrlKey: true });
    expect(env.ctx.store.get().text).toBe('');
    env.setClipboard('{"pasted":1}');
    const field = screen.getByRole('textbox', { name: 'Code editor' });
    field.focus();
    fireEvent.keyDown(field, { key: 'v', ctrlKey: true });
    await settle();
    expect(env.ctx.store.get().text).toBe('');
    field.blur();
    fireEvent.keyDown(window, { key: 'V', ctrlKey: true });
    await settle();
    expect(env.ctx.store.get().text).toBe('{"pasted":1}');
  });

  it('performs a view-tab request from the host without storing the view', async () => {
    host = installFakeHost({ set_window_title: () => null, get_launch_file_path: () => null, desktop_app_version: () => '0.1.8' });
    window.localStorage.setItem('json-viewer-view-type', 'node');
    const { ctx } = renderScreen();
    await settle();
    act(() => host!.emit('quillon://view-tab', 'table'));
    await settle();
    expect(ctx.store.get()).toMatchObject({ viewType: 'table', activeTab: 'viewer' });
    expect(window.localStorage.getItem('json-viewer-view-type')).toBe('node');
    act(() => host!.emit('quillon://view-tab', 'sideways'));
    expect(ctx.store.get().viewType).toBe('table');
    expect(ctx.bridge.setWindowTitle).toHaveBeenCalledWith('Quillon — Untitled');
  });
});
