import type { Reception, ReceptionProduct } from '@/storage/types';
import { formatDayDate } from '@/shell/formatters';

const time = (r: Reception) => {
  const t = Date.parse(r.timestamp);
  return Number.isNaN(t) ? 0 : t;
};

/** A reception with the lower-cased texts a search looks in, built once per load. */
export interface SearchableReception {
  reception: Reception;
  texts: string[];
}

/** Receptions newest first, each with its searchable texts: delivery number, supplier, product names and lots. */
export function prepareReceptionSearch(receptions: readonly Reception[]): SearchableReception[] {
  const lower = (value: unknown) => (typeof value === 'string' ? [value.toLowerCase()] : []);
  return receptions
    .map((reception) => ({ reception, at: time(reception) }))
    .sort((a, b) => b.at - a.at)
    .map(({ reception }) => ({
      reception,
      texts: [
        ...lower(reception.deliveryNumber),
        ...lower(reception.supplierName),
        ...(reception.products ?? []).flatMap((p) => [
          ...lower(p.name),
          ...lower(p.lotNumber),
          ...lower(p.batchNumber),
        ]),
      ],
    }));
}

/** The prepared receptions kept by the search text (all of them when it is empty). */
export function filterReceptions(
  prepared: readonly SearchableReception[],
  search: string,
): Reception[] {
  const needle = search.toLowerCase();
  const kept = needle
    ? prepared.filter((p) => p.texts.some((text) => text.includes(needle)))
    : prepared;
  return kept.map((p) => p.reception);
}

/** Receptions newest first, kept when the search matches a delivery number, supplier, product or lot. */
export function searchReceptions(receptions: readonly Reception[], search: string): Reception[] {
  return filterReceptions(prepareReceptionSearch(receptions), search);
}

/** The date a product line shows: its DLC, else its DDM, else "Date:" and "-". */
export function productDate(product: ReceptionProduct): { label: string; value: string } {
  const shown = (day: string) => {
    const text = formatDayDate(day);
    return text === 'Date invalide' ? day : text;
  };
  if (product.dlc) return { label: 'DLC:', value: shown(product.dlc) };
  if (product.ddm) return { label: 'DDM:', value: shown(product.ddm) };
  return { label: 'Date:', value: '-' };
}
