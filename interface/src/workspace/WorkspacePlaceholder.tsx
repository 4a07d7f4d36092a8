// Stands in for the workspace until it is built: shows what the core offers and the
// program's version, which proves the core channel and the host bridge end to end.
import { useEffect, useState } from 'react';
import { appVersion } from '../bridge/DesktopBridge';
import { core, type CoreCallInfo } from '../bridge/core';
import { errorText } from '../bridge/hostChannel';
import { ScreenFrame } from '../shell/ScreenFrame';

type CallsState = { kind: 'loading' } | { kind: 'ready'; calls: CoreCallInfo[] } | { kind: 'failed'; message: string };

export function WorkspacePlaceholder() {
  const [calls, setCalls] = useState<CallsState>({ kind: 'loading' });
  const [version, setVersion] = useState('');

  useEffect(() => {
    const owner = new AbortController();
    core
      .listCalls({ signal: owner.signal })
      .then((list) => setCalls({ kind: 'ready', calls: list }))
      .catch((error: unknown) => {
        if (!owner.signal.aborted) setCalls({ kind: 'failed', message: errorText(error) });
      });
    appVersion()
      .then((text) => {
        if (!owner.signal.aborted) setVersion(text);
      })
      .catch(() => {});
    return () => owner.abort();
  }, []);

  return (
    <ScreenFrame name="workspace">
      <section className="qn-placeholder">
        <p>
          Quillon <span data-testid="app-version">{version}</span>
        </p>
        {calls.kind === 'loading' && <p data-testid="core-loading">Asking the core…</p>}
        {calls.kind === 'failed' && (
          <p className="qn-error" data-testid="core-error">
            {calls.message}
          </p>
        )}
        {calls.kind === 'ready' && (
          <ul data-testid="core-calls" aria-label="Core calls">
            {calls.calls.map((call) => (
              <li key={call.name} data-call={call.name} title={call.summary}>
                {call.name}
              </li>
            ))}
          </ul>
        )}
      </section>
    </ScreenFrame>
  );
}
