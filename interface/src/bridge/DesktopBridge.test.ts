import { afterEach, describe, expect, it } from 'vitest';
import {
  DEFAULT_SAVE_NAME,
  DesktopBridge,
  NOT_IN_DESKTOP_HOST,
  OPEN_FILE_FILTERS,
  SAVE_FILE_FILTERS,
  baseName,
} from './DesktopBridge';
import { errorText } from './hostChannel';
import { installFakeHost, type FakeHost } from '../testing/fakeHost';

let host: FakeHost | null = null;
afterEach(() => {
  host?.uninstall();
  host = null;
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('baseName', () => {
  it.each([
    ['C:\\data\\x.json', 'x.json'],
    ['/tmp/dir/', '/tmp/dir/'],
    ['/home/me/notes.json', 'notes.json'],
    ['mixed/sep\\name.yaml', 'name.yaml'],
    ['plain.json', 'plain.json'],
    ['', ''],
  ])('%j -> %j', (path, name) => {
    expect(baseName(path)).toBe(name);
  });
});

describe('errorText', () => {
  it.each([
    ['No such file or directory (os error 2)', 'No such file or directory (os error 2)'],
    [new Error('Permission denied'), 'Permission denied'],
    [{ message: 'from an object' }, 'from an object'],
    [42, '42'],
    [undefined, 'Unknown error'],
  ])('%j', (input, text) => {
    expect(errorText(input)).toBe(text);
  });
});

describe('outside the desktop host', () => {
  it('answers without a host and fails host commands with a plain text', async () => {
    expect(DesktopBridge.isDesktopHost()).toBe(false);
    expect(await DesktopBridge.appVersion()).toBe('');
    await expect(DesktopBridge.setWindowTitle('x')).resolves.toBeUndefined();
    await expect(DesktopBridge.readFile('/etc/hosts')).rejects.toBe(NOT_IN_DESKTOP_HOST);
    await expect(DesktopBridge.launchFilePath()).rejects.toBe(NOT_IN_DESKTOP_HOST);
    const remove = await DesktopBridge.listen('quillon://open', () => {});
    expect(() => remove()).not.toThrow();
  });
});

describe('host commands', () => {
  it('fails with the host error text whether it came as a text or an Error', async () => {
    host = installFakeHost({
      read_text_file_path: () => {
        throw 'stream did not contain valid UTF-8';
      },
      write_text_file_path: () => {
        throw new Error('Permission denied (os error 13)');
      },
    });
    expect(DesktopBridge.isDesktopHost()).toBe(true);
    await expect(DesktopBridge.readFile('a.json')).rejects.toBe('stream did not contain valid UTF-8');
    await expect(DesktopBridge.writeFile('a.json', '{}')).rejects.toBe('Permission denied (os error 13)');
    expect(host.calls[1]).toEqual({ command: 'write_text_file_path', args: { path: 'a.json', contents: '{}' } });
  });

  it('opens through the dialog with the five filters, and reads nothing when cancelled', async () => {
    let chosen: string | null = '/data/a.json';
    host = installFakeHost({
      open_file_dialog: () => chosen,
      read_text_file_path: (args) => `content of ${args.path}`,
    });
    expect(await DesktopBridge.openFile()).toEqual({ path: '/data/a.json', content: 'content of /data/a.json' });
    expect(host.calls[0]).toEqual({ command: 'open_file_dialog', args: { filters: OPEN_FILE_FILTERS } });
    expect(OPEN_FILE_FILTERS[0].name).toBe('JSON and convertible');

    chosen = null;
    host.calls.length = 0;
    expect(await DesktopBridge.openFile()).toBeNull();
    expect(host.calls.map((c) => c.command)).toEqual(['open_file_dialog']);
  });

  it('saves as through the dialog, suggesting untitled.json when no name is given', async () => {
    let chosen: string | null = '/data/out.json';
    host = installFakeHost({
      save_file_dialog: () => chosen,
      write_text_file_path: () => null,
    });
    expect(await DesktopBridge.saveAs('{"a":1}')).toBe('/data/out.json');
    expect(host.calls).toEqual([
      { command: 'save_file_dialog', args: { suggestedName: DEFAULT_SAVE_NAME, filters: SAVE_FILE_FILTERS } },
      { command: 'write_text_file_path', args: { path: '/data/out.json', contents: '{"a":1}' } },
    ]);

    chosen = null;
    host.calls.length = 0;
    expect(await DesktopBridge.saveAs('x', 'report.json')).toBeNull();
    expect(host.calls).toEqual([
      { command: 'save_file_dialog', args: { suggestedName: 'report.json', filters: SAVE_FILE_FILTERS } },
    ]);
  });

  it.each([
    ['data.json', 'data.json'],
    ['', null],
    [null, null],
  ])('launch file answer %j gives %j', async (answer, expected) => {
    host = installFakeHost({ get_launch_file_path: () => answer });
    expect(await DesktopBridge.launchFilePath()).toBe(expected);
  });

  it('asks the host for the version and passes the other commands through', async () => {
    host = installFakeHost({
      desktop_app_version: () => '0.1.8',
      set_window_title: () => null,
      open_external_url: () => {
        throw 'That download link is not allowed.';
      },
    });
    expect(await DesktopBridge.appVersion()).toBe('0.1.8');
    await DesktopBridge.setWindowTitle('a.json - Quillon');
    await expect(DesktopBridge.openLink('http://example.com/')).rejects.toBe('That download link is not allowed.');
    expect(host.calls.map((c) => [c.command, c.args])).toEqual([
      ['desktop_app_version', {}],
      ['set_window_title', { title: 'a.json - Quillon' }],
      ['open_external_url', { url: 'http://example.com/' }],
    ]);
  });
});

describe('host events', () => {
  it('delivers payloads until the subscription is removed', async () => {
    host = installFakeHost();
    const seen: (string | null)[] = [];
    const remove = await DesktopBridge.listen('quillon://view-tab', (p) => seen.push(p));
    host.emit('quillon://view-tab', 'tree');
    host.emit('quillon://open', null);
    remove();
    remove();
    host.emit('quillon://view-tab', 'table');
    expect(seen).toEqual(['tree']);
    expect(host.subscriberCount('quillon://view-tab')).toBe(0);
  });

  it('removes a subscription whose owner went away before it completed', async () => {
    host = installFakeHost();
    const seen: (string | null)[] = [];
    const owner = new AbortController();
    const pending = DesktopBridge.listen('quillon://save', (p) => seen.push(p), { signal: owner.signal });
    owner.abort();
    await pending;

    const dispose = DesktopBridge.subscribe('quillon://save', (p) => seen.push(p));
    dispose();
    await settle();
    host.emit('quillon://save', null);
    expect(seen).toEqual([]);
    expect(host.subscriberCount('quillon://save')).toBe(0);
  });

  it('stops an event that is mid-delivery from reaching a removed handler', async () => {
    host = installFakeHost();
    const seen: string[] = [];
    let removeSecond = () => {};
    await DesktopBridge.listen('quillon://open', () => {
      seen.push('first');
      removeSecond();
    });
    removeSecond = await DesktopBridge.listen('quillon://open', () => seen.push('second'));
    host.emit('quillon://open', null);
    expect(seen).toEqual(['first']);
  });
});
