// Importing into one side and exporting one side: the workspace's size limit and
// conversions on the way in, the host's save dialog on the way out (a side the host
// holds is written from its copy, not sent again).
import { readFileText, type TextFile } from '../../shell/fileText';
import { t } from '../../shell/LocaleService';
import { failureMessage, type ImportReply } from '../../workspace/documentCalls';
import { IMPORT_LIMIT_BYTES, importTooLargeMessage } from '../../workspace/documentFiles';
import { textArg, type TextArg, type TextVersion } from '../../bridge/textVersion';
import type { TextChange } from '../../bridge/hostTextMirror';
import type { DiffCalls } from './diffCalls';
import { measureSince, now } from '../pageTiming';

import type { Side } from './sideVersions';

export type { Side };
export type ExportKind = 'json' | 'txt';

export interface SideFile extends TextFile {
  name: string;
  size: number;
  type: string;
}

export interface FileNotices {
  success(message: string): void;
  info(message: string): void;
  error(message: string): void;
}

export interface ImportCalls {
  /** Holds a text in the host: its version, or null when the host did not keep it. */
  holdText(text: string): Promise<TextVersion | null>;
  /** Applies edits to a held text (consuming its version): the edited text's version, or null. */
  editText(version: TextVersion, edits: readonly TextChange[]): Promise<TextVersion | null>;
  /** The import conversion of a text named by its version; a JSON file answers with that same version. */
  importText(text: TextArg, name: string, mediaType?: string): Promise<ImportReply>;
  release(version: TextVersion): void;
}

export interface Imported {
  text: string;
  /** The version the host holds the text under, for the screen to adopt (or release). */
  version: TextVersion | null;
}

/** How much of a text one request holds (UTF-16 units). */
export const HOLD_PIECE_UNITS = 2 * 1024 * 1024;

function pieceEnd(text: string, start: number, units: number): number {
  let end = Math.min(text.length, start + units);
  // A surrogate pair stays in one piece: the host keeps each piece as UTF-8.
  const last = text.charCodeAt(end - 1);
  if (end < text.length && end - 1 > start && last >= 0xd800 && last <= 0xdbff) end--;
  return end;
}

/**
 * Holds a text in the host a piece at a time, each appended to the held copy: one
 * request of 50 MB held the page for 1.5-2 s while the window took its body in. The
 * version of the whole text, or null when the host did not keep it.
 */
export async function holdInPieces(calls: ImportCalls, text: string, units = HOLD_PIECE_UNITS): Promise<TextVersion | null> {
  let end = pieceEnd(text, 0, units);
  let held = await calls.holdText(text.slice(0, end)).catch(() => null);
  while (held && end < text.length) {
    const start = end;
    end = pieceEnd(text, start, units);
    held = await calls.editText(held, [{ offset: start, length: 0, text: text.slice(start, end) }]).catch(() => null);
  }
  if (held && held.length !== text.length) {
    calls.release(held);
    return null;
  }
  return held;
}

/**
 * The new text after an import, or null when it stays as it was. The file crosses to the
 * host once: held first and converted by its version, so a JSON file (or one that failed
 * to convert, whose raw text goes in) keeps that version and is not sent again.
 */
export async function importSide(calls: ImportCalls, file: SideFile, notices: FileNotices): Promise<Imported | null> {
  if (file.size > IMPORT_LIMIT_BYTES) {
    notices.error(importTooLargeMessage(file.size));
    return null;
  }
  let raw: string;
  let start = now();
  try {
    raw = await readFileText(file);
    measureSince('import: file read', start);
  } catch (error) {
    notices.error(failureMessage(error) || t('workspace.openFailed'));
    return null;
  }
  start = now();
  let held = await holdInPieces(calls, raw);
  measureSince('import: text held', start);
  try {
    start = now();
    const converted = await calls.importText(textArg(raw, held), file.name, file.type || undefined);
    measureSince('import: converted', start);
    if (held && converted.version?.id !== held.id) {
      calls.release(held);
      held = null;
    }
    if (converted.successMessage) notices.success(converted.successMessage);
    return { text: converted.json, version: held };
  } catch (error) {
    // The raw text goes in, so the user sees what failed to convert.
    notices.error(failureMessage(error));
    return { text: raw, version: held };
  }
}

/**
 * Writes one side through the save dialog; answers whether a file was written. A side
 * that does not parse goes out as JSON unchanged, since there is no value to indent.
 */
export async function exportSide(
  calls: DiffCalls,
  side: Side,
  kind: ExportKind,
  sideText: TextArg,
  parses: boolean,
  notices: FileNotices,
): Promise<boolean> {
  const { text } = sideText;
  if (text.trim() === '') {
    notices.info(t(side === 'left' ? 'diff.addLeftFirst' : 'diff.addRightFirst'));
    return false;
  }
  const fileName = `${side}-json.${kind}`;
  try {
    const path = kind === 'json' && parses ? await calls.saveJson(fileName, sideText) : await calls.saveText(fileName, sideText);
    return path !== null;
  } catch (error) {
    notices.error(failureMessage(error) || t('diff.exportFailed'));
    return false;
  }
}
