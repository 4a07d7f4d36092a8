// Export: the core writes the format, the host shows the save dialog and writes the
// file. Success is told only once the file is written; a cancelled dialog says nothing.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import { failureMessage, type ExportFormat } from './documentCalls';

export const EXPORT_FORMATS: readonly ExportFormat[] = ['json', 'xml', 'csv', 'yaml', 'sql', 'toml', 'toon'];

/** export-YYYY-MM-DD.ext, the date in UTC. */
export function exportFileName(format: ExportFormat, now: Date = new Date()): string {
  return `export-${now.toISOString().slice(0, 10)}.${format}`;
}

export type ExportOutcome = 'saved' | 'cancelled' | 'failed' | 'empty';

export async function runExport(ctx: WorkspaceContext, format: ExportFormat): Promise<ExportOutcome> {
  const name = exportFileName(format);
  let path: string | null | 'blank';
  try {
    path = await ctx.calls.saveExport(format, name, ctx.store.textArg());
  } catch (error) {
    ctx.notify.error(failureMessage(error) || t('workspace.exportFailed'));
    return 'failed';
  }
  if (path === 'blank') {
    ctx.notify.warning(t('workspace.nothingToExport'));
    return 'empty';
  }
  if (path === null) return 'cancelled';
  ctx.notify.success(t('workspace.exported').replace('{format}', format.toUpperCase()));
  return 'saved';
}
