// Kept out of sight: under automation the end-to-end tests read the core's call list
// and the program's version here.
import { useEffect, useState } from 'react';
import { appVersion } from '../bridge/DesktopBridge';
import { core, type CoreCallInfo } from '../bridge/core';

export function Diagnostics() {
  const [calls, setCalls] = useState<CoreCallInfo[] | null>(null);
  const [failure, setFailure] = useState('');
  const [version, setVersion] = useState('');
  useEffect(() => {
    const owner = new AbortController();
    core
      .listCalls({ signal: owner.signal })
      .then((list) => setCalls(list))
      .catch((error: unknown) => {
        if (!owner.signal.aborted) setFailure(error instanceof Error ? error.message : String(error));
      });
    appVersion()
      .then((text) => !owner.signal.aborted && setVersion(text))
      .catch(() => {});
    return () => owner.abort();
  }, []);
  return (
    <div hidden data-testid="diagnostics">
      <span data-testid="app-version">{version}</span>
      {failure && <span data-testid="core-error">{failure}</span>}
      {calls && (
        <ul data-testid="core-calls">
          {calls.map((call) => (
            <li key={call.name} data-call={call.name} title={call.summary}>
              {call.name}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
