// A stand-in for the desktop host's channel in unit tests: records commands, answers
// them from a table of handlers, and delivers events like the host does.
import type { HostChannel, HostEventPayload } from '../bridge/hostChannel';

export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  channel: HostChannel;
  calls: { command: string; args: Record<string, unknown> }[];
  /** Sends a host event to every current subscriber. */
  emit(event: string, payload: HostEventPayload): void;
  subscriberCount(event: string): number;
  uninstall(): void;
}

/** Installs a fake channel as `window.__QUILLON_HOST__`. A handler that throws makes the command fail. */
export function installFakeHost(handlers: Record<string, CommandHandler> = {}): FakeHost {
  const listeners = new Map<string, Set<(payload: HostEventPayload) => void>>();
  const calls: FakeHost['calls'] = [];
  const channel: HostChannel = {
    async invoke(command, args) {
      calls.push({ command, args });
      const handler = handlers[command];
      if (!handler) throw `Unknown command ${command}`;
      return handler(args);
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      const entry = (payload: HostEventPayload) => handler(payload);
      listeners.get(event)!.add(entry);
      return () => listeners.get(event)?.delete(entry);
    },
  };
  window.__QUILLON_HOST__ = channel;
  return {
    channel,
    calls,
    emit(event, payload) {
      for (const entry of Array.from(listeners.get(event) ?? [])) entry(payload);
    },
    subscriberCount(event) {
      return listeners.get(event)?.size ?? 0;
    },
    uninstall() {
      delete window.__QUILLON_HOST__;
    },
  };
}
