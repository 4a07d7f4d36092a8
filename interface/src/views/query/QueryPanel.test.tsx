import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeContext } from '../../testing/fakeWorkspace';
import { QueryPanel } from './QueryPanel';
import type { JqAnswer, QueryCalls } from './queryCalls';

interface Pending {
  filter: string;
  text: string;
  resolve: (answer: JqAnswer) => void;
}

function fakeQueryCalls(engineError: string | null = null) {
  const jq: Pending[] = [];
  const calls: QueryCalls = {
    pingJq: vi.fn(async () => engineError),
    runJq: vi.fn(
      (_id: number, filter: string, text) => new Promise<JqAnswer>((resolve) => jq.push({ filter, text: text.text, resolve })),
    ),
    closeJq: vi.fn(),
    jsonpath: vi.fn(async () => '[]'),
    lines: vi.fn(async (_id: number, from: number, count: number) => ({
      lineCount: 10_000,
      lines: Array.from({ length: count }, (_, i) => `line ${from + i + 1}`),
    })),
    releaseOutput: vi.fn(),
    copyOutput: vi.fn(async () => {}),
    suggestions: vi.fn(async () => [{ label: 'Length', value: 'length', tip: 'Count items or keys' }]),
    builderFields: vi.fn(async () => ['age', 'name']),
    buildJsonpath: vi.fn(async (field: string) => `$[?(@.${field}>0)]`),
  };
  return { calls, jq };
}

const flush = () => act(async () => {});
const input = () => screen.getByTestId('query-input') as HTMLInputElement;
const lines = () => screen.queryAllByTestId('query-line').map((row) => row.textContent);
const status = () => screen.getByTestId('query-status-left').textContent;

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('query panel', () => {
  it('runs the identity once the engine answers, and only the last of quick edits after 300 ms', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('{"a":[1,2]}');
    const { calls, jq } = fakeQueryCalls();
    const view = render(<QueryPanel ctx={ctx} fontFamily="monospace" calls={calls} />);
    await flush();
    expect(jq.map((r) => r.filter)).toEqual(['.']);
    act(() => jq[0].resolve({ superseded: false, result: '{\n  "a": 1\n}', error: null }));
    await flush();
    expect(lines()).toEqual(['1{', '2  "a": 1', '3}']);
    expect(status()).toBe('3 lines');

    for (const filter of ['.a', '.a[', '.a[0]']) fireEvent.change(input(), { target: { value: filter } });
    await act(async () => vi.advanceTimersByTime(299));
    expect(jq).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(jq.map((r) => r.filter)).toEqual(['.', '.a[0]']);
    expect(jq[1].text).toBe('{"a":[1,2]}');

    view.unmount();
    expect(calls.closeJq).toHaveBeenCalledTimes(1);
  });

  it('drops an answer overtaken by a newer request; an error clears the output', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('[1]');
    const { calls, jq } = fakeQueryCalls();
    render(<QueryPanel ctx={ctx} fontFamily="monospace" calls={calls} />);
    await flush();
    act(() => jq[0].resolve({ superseded: false, result: '[\n  1\n]', error: null }));
    await flush();

    fireEvent.change(input(), { target: { value: 'repeat(1)' } });
    await act(async () => vi.advanceTimersByTime(300));
    fireEvent.change(input(), { target: { value: '.[0]' } });
    fireEvent.keyDown(input(), { key: 'Enter' });
    await flush();
    expect(jq.map((r) => r.filter)).toEqual(['.', 'repeat(1)', '.[0]']);
    act(() => jq[2].resolve({ superseded: false, result: '1', error: null }));
    await flush();
    act(() => jq[1].resolve({ superseded: false, result: 'late', error: null }));
    await flush();
    expect(lines()).toEqual(['11']);

    fireEvent.change(input(), { target: { value: '.[' } });
    fireEvent.click(screen.getByTestId('query-apply'));
    await flush();
    act(() => jq[3].resolve({ superseded: false, result: null, error: 'jq: error: syntax error, unexpected end of file' }));
    await flush();
    expect(lines()).toEqual([]);
    expect(screen.getByTestId('query-error').textContent).toBe('jq: error: syntax error, unexpected end of file');
    expect(status()).toBe('Error');
  });

  it('an engine that cannot start shows why, keeps Apply off, and JSONPath still answers', async () => {
    const { ctx } = fakeContext();
    ctx.store.setText('{"id":1}');
    const { calls } = fakeQueryCalls('Failed to initialize jq: no libjq');
    render(<QueryPanel ctx={ctx} fontFamily="monospace" calls={calls} />);
    await flush();
    expect(screen.getByTestId('query-error').textContent).toBe('Failed to initialize jq: no libjq');
    expect(status()).toBe('Loading engine...');
    expect((screen.getByTestId('query-apply') as HTMLButtonElement).disabled).toBe(true);

    fireEvent.click(screen.getByTestId('query-mode-jsonpath'));
    expect(input().value).toBe('$');
    await act(async () => vi.advanceTimersByTime(300));
    expect(calls.jsonpath).toHaveBeenCalledWith('$', expect.objectContaining({ text: '{"id":1}' }));
    expect(lines()).toEqual(['1[]']);
  });

  it('draws a big output the host holds by windows, copies it through the host, and releases it when replaced', async () => {
    const { ctx, shown } = fakeContext();
    ctx.store.setText('[1]');
    const { calls, jq } = fakeQueryCalls();
    render(<QueryPanel ctx={ctx} fontFamily="monospace" calls={calls} />);
    await flush();
    const output = { outputId: 7, lineCount: 10_000, bytes: 2_000_000, lines: ['[', '  1,'] };
    act(() => jq[0].resolve({ superseded: false, result: null, output, error: null }));
    await flush();
    expect(status()).toBe('10000 lines');
    // The rows in view past the first lines come from the host.
    expect(calls.lines).toHaveBeenCalledWith(7, 0, expect.any(Number));
    expect(lines().slice(2, 4)).toEqual(['3line 3', '4line 4']);

    fireEvent.click(screen.getByTestId('query-copy'));
    await flush();
    expect(calls.copyOutput).toHaveBeenCalledWith(7);
    expect(ctx.clipboard.writeText).not.toHaveBeenCalled();
    expect(shown).toContainEqual(['success', 'Copied to clipboard!']);

    fireEvent.change(input(), { target: { value: 'length' } });
    await act(async () => vi.advanceTimersByTime(300));
    act(() => jq[1].resolve({ superseded: false, result: '1', error: null }));
    await flush();
    expect(lines()).toEqual(['11']);
    expect(calls.releaseOutput).toHaveBeenCalledWith(7);
  });

  it('with no text asks for JSON in the Text tab and sends no filter', async () => {
    const { ctx } = fakeContext();
    const { calls, jq } = fakeQueryCalls();
    render(<QueryPanel ctx={ctx} fontFamily="monospace" calls={calls} />);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(jq).toHaveLength(0);
    expect(screen.getByTestId('query-empty').textContent).toBe('Paste or type JSON in the Text tab,then write a jq filter above');
    expect((screen.getByTestId('query-apply') as HTMLButtonElement).disabled).toBe(true);
    expect(status()).toBe('Ready');
  });
});
