// Importing into one side and exporting one side: the workspace's size limit and
// conversions on the way in, the host's save dialog on the way out (a side the host
// holds is written from its copy, not sent again).
import { readFileText, type TextFile } from '../../shell/fileText';
import { t } from '../../shell/LocaleService';
import { failureMessage } from '../../workspace/documentCalls';
import { IMPORT_LIMIT_BYTES, importTooLargeMessage } from '../../workspace/documentFiles';
import type { TextArg } from '../../bridge/textVersion';
import type { DiffCalls } from './diffCalls';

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

/** The side's new text after an import, or null when it stays as it was. */
export async function importSide(calls: Pick<DiffCalls, 'importText'>, file: SideFile, notices: FileNotices): Promise<string | null> {
  if (file.size > IMPORT_LIMIT_BYTES) {
    notices.error(importTooLargeMessage(file.size));
    return null;
  }
  let raw: string;
  try {
    raw = await readFileText(file);
  } catch (error) {
    notices.error(failureMessage(error) || t('workspace.openFailed'));
    return null;
  }
  try {
    const converted = await calls.importText(raw, file.name, file.type || undefined);
    if (converted.successMessage) notices.success(converted.successMessage);
    return converted.json;
  } catch (error) {
    // The raw text goes in, so the user sees what failed to convert.
    notices.error(failureMessage(error));
    return raw;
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
