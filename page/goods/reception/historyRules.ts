import type { Reception, ReceptionProduct } from '@/storage/types';
import { formatDayDate } from '@/shell/formatters';

const time = (r: Reception) => {
  const t = Date.parse(r.timestamp);
  return Number.isNaN(t) ? 0 : t;
};

/** Receptions newest first, kept when the search matches a delivery number, supplier, product or lot. */
export function searchReceptions(receptions: readonly Reception[], search: string): Reception[] {
  const needle = search.toLowerCase();
  const has = (value: unknown) => typeof value === 'string' && value.toLowerCase().includes(needle);
  return [...receptions]
    .sort((a, b) => time(b) - time(a))
    .filter(
      (r) =>
        !needle ||
        has(r.deliveryNumber) ||
        has(r.supplierName) ||
        (r.products ?? []).some((p) => has(p.name) || has(p.lotNumber) || has(p.batchNumber)),
    );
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
