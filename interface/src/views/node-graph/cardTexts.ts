// The words of the cards and the banner, filled in from the dictionary.
import { t } from '../../shell/LocaleService';
import type { CardData } from './nodeGraphCalls';

function fill(text: string, values: Record<string, number>): string {
  return text.replace(/\{(\w+)\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}

/** The line under a card when anything was left out, or null. */
export function cardFooter(card: CardData): string | null {
  if (card.kind === 'object') return card.extraRows > 0 ? fill(t('nodeGraph.fieldsOmitted'), { n: card.extraRows }) : null;
  const parts: string[] = [];
  if (card.extraRows > 0) parts.push(fill(t('nodeGraph.rowsOmitted'), { rows: card.extraRows }));
  if (card.extraColumns > 0) {
    parts.push(fill(t('nodeGraph.columnsOmitted'), { columns: card.extraColumns, shown: card.columns.length }));
  }
  return parts.length > 0 ? parts.join(t('nodeGraph.footerJoin')) : null;
}

export function partialBanner(shown: number, total: number): string {
  return fill(t('nodeGraph.partialBanner'), { shown, total });
}

/** A nested value as a card shows it: its member or element count in braces. */
export function nestedText(childCount: number | undefined): string {
  return `{${childCount ?? 0}}`;
}
