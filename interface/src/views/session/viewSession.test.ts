import { describe, expect, it, vi } from 'vitest';
import { EMPTY_SESSION, ViewSession, type SessionSnapshot } from './viewSession';

interface Row {
  index: number;
  text: string;
}

// A view model that does not carry anything from one document to the next (as a table
// or stats view), in a stand-in core that fails to open document 13.
function fakeModel(withRows: boolean) {
  let next = 1;
  const open = new Set<number>();
  const log: string[] = [];
  const calls = {
    open: vi.fn(async (documentId: number) => {
      if (documentId === 13) throw new Error('Unknown document id');
      const modelId = next++;
      open.add(modelId);
      log.push(`open ${documentId} as ${modelId}`);
      return { modelId, rowCount: withRows ? 50 : undefined };
    }),
    close: vi.fn(async (modelId: number) => {
      open.delete(modelId);
      log.push(`close ${modelId}`);
    }),
    rows: vi.fn(async (_modelId: number, from: number, count: number) => ({
      rowCount: 50,
      rows: Array.from({ length: Math.max(0, Math.min(count, 50 - from)) }, (_, i) => ({ index: from + i, text: `r${from + i}` })),
    })),
  };
  class Session extends ViewSession<SessionSnapshot, Row> {
    constructor() {
      super(EMPTY_SESSION, { close: calls.close, ...(withRows && { rows: calls.rows }) });
    }
    show(documentId: number | null) {
      return this.openModel(documentId, () => calls.open(documentId as number), () => ({}));
    }
  }
  return { session: new Session(), calls, open, log };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('view session', () => {
  it('releases the replaced model once the next one is open, and every model when it goes', async () => {
    const { session, open, log } = fakeModel(true);
    await session.show(1);
    await session.show(2);
    expect(log).toEqual(['open 1 as 1', 'open 2 as 2', 'close 1']);
    expect(session.snapshot()).toMatchObject({ status: 'open', rowCount: 50, error: null });

    await session.show(13);
    expect(session.snapshot()).toMatchObject({ status: 'failed', rowCount: 0, error: 'Unknown document id' });
    expect(open.size).toBe(0);

    await session.show(3);
    await session.show(null);
    expect(session.snapshot().status).toBe('none');
    await session.show(4);
    session.dispose();
    await settle();
    expect(open.size).toBe(0);
  });

  it('fetches windows of rows only for models that have them', async () => {
    const listed = fakeModel(true);
    await listed.session.show(1);
    listed.session.want(0, 9);
    await settle();
    expect(listed.session.cache.freshRow(9)?.text).toBe('r9');
    expect(await listed.session.rowAt(40)).toEqual({ index: 40, text: 'r40' });

    const plain = fakeModel(false);
    await plain.session.show(1);
    plain.session.want(0, 9);
    await settle();
    expect(plain.calls.rows).not.toHaveBeenCalled();
    expect(plain.session.snapshot().status).toBe('open');
  });

  it('closes its model at once when the page goes, without waiting for queued calls', async () => {
    const { session, calls, open } = fakeModel(false);
    await session.show(1);
    let release = () => {};
    calls.open.mockImplementationOnce(() => new Promise((resolve) => (release = () => resolve({ modelId: 99, rowCount: undefined }))));
    const pending = session.show(2);
    await settle();
    session.closeNow();
    await settle();
    expect(open.size).toBe(0);
    release();
    await pending;
  });
});
