import { memo, useMemo } from 'react';
import { formatShortDate } from '@/shell/formatters';
import {
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  useProgressiveCount,
} from '@/shell/ui';
import type { ProductionRecord } from '@/storage/types';
import { LabelPrintButton } from '../labels';
import { ingredientAllergens } from './productionRules';

/** "Historique des productions": every stored production, newest first, each with its label. */
export const ProductionHistory = memo(function ProductionHistory({
  productions,
}: {
  productions: readonly ProductionRecord[];
}) {
  const count = useProgressiveCount(productions);
  return (
    <Card>
      <CardHeader>
        <CardTitle>Historique des productions</CardTitle>
        <CardDescription>{productions.length} production(s) enregistrée(s)</CardDescription>
      </CardHeader>
      <CardContent>
        {productions.length === 0 ? (
          <p className="py-6 text-center text-slate-500">Aucune production enregistrée</p>
        ) : (
          <ul className="flex flex-col gap-3" aria-label="Productions enregistrées">
            {productions.slice(0, count).map((p) => (
              <ProductionCard key={p.id} production={p} />
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  );
});

const ProductionCard = memo(function ProductionCard({
  production: p,
}: {
  production: ProductionRecord;
}) {
  const label = useMemo(
    () => ({
      name: p.finishedProductName,
      lot: p.finishedProductLot,
      productionDate: p.productionDate,
      internalDlc: p.internalDlc,
      allergens: ingredientAllergens(p.rawMaterials ?? []),
    }),
    [p],
  );
  return (
    <li className="long-list-item rounded-lg border border-slate-200 p-4">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <h4 className="font-semibold text-slate-900">{p.finishedProductName}</h4>
        <span className="text-sm text-slate-500">{formatShortDate(p.productionDate)}</span>
      </div>
      <dl className="mt-2 grid gap-1 text-sm text-slate-700">
        <div>
          <dt className="inline font-medium">Lot PF:</dt>{' '}
          <dd className="inline">{p.finishedProductLot}</dd>
        </div>
        <div>
          <dt className="inline font-medium">Opérateur:</dt>{' '}
          <dd className="inline">{p.operator}</dd>
        </div>
        {p.internalDlc && (
          <div>
            <dt className="inline font-medium">DLC Interne:</dt>{' '}
            <dd className="inline">{p.internalDlc}</dd>
          </div>
        )}
      </dl>
      <p className="mt-2 text-sm font-medium text-slate-700">Matières premières:</p>
      <ul className="mt-1 flex flex-col gap-1 text-sm">
        {(p.rawMaterials ?? []).map((m, index) => (
          <li
            key={`${m.lotNumber}-${index}`}
            className="flex justify-between gap-2 rounded bg-slate-50 px-2 py-1"
          >
            <span className="min-w-0 break-words">
              {m.productName} — Lot: {m.lotNumber}
            </span>
            <span className="shrink-0 font-medium">
              {m.quantityUsed} {m.unit}
            </span>
          </li>
        ))}
      </ul>
      {p.observations && (
        <p className="mt-2 text-sm text-slate-700">
          <span className="font-medium">Observations:</span> {p.observations}
        </p>
      )}
      <div className="mt-3">
        <LabelPrintButton size="sm" product={label} />
      </div>
    </li>
  );
});
