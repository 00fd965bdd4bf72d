import type { ReactNode } from 'react';
import { Copy } from 'lucide-react';
import { formatShortDate } from '@/shell/formatters';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  cn,
  showMessage,
} from '@/shell/ui';
import type { ProductionRecord, Reception, ReceptionProduct, SalesRecord } from '@/storage/types';
import { dayAtTime, isPastDay, readDate } from '../dates';
import { LabelPrintButton } from '../labels';
import { ReceptionPhotos } from './ReceptionPhotos';
import {
  exitComment,
  exitOperator,
  finishedProductAllergens,
  initialQuantityText,
  isLossExit,
  plural,
  readSaleDate,
  receptionLineOf,
  stockLeft,
  traceExitLabel,
  type TraceResult,
} from './traceRules';

type Follow = (lot: string) => void;

/** A lot number that searches again. */
function LotLink({ lot, onFollow }: { lot: string; onFollow: Follow }) {
  return (
    <button
      type="button"
      className="cursor-pointer font-mono font-semibold text-blue-700 underline hover:text-blue-900"
      title="Cliquer pour voir la traçabilité de ce lot"
      onClick={() => onFollow(lot)}
    >
      {lot}
    </button>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <p className="text-xs font-medium text-slate-500 uppercase">{label}</p>
      <div className="text-sm text-slate-900">{children}</div>
    </div>
  );
}

const dayText = (value: string | undefined) => formatShortDate(readDate(value));

function AllergenBadges({ allergens }: { allergens: readonly string[] }) {
  return (
    <div className="flex flex-wrap gap-1">
      {allergens.map((a) => (
        <Badge key={a} tone="red">
          ⚠️ {a}
        </Badge>
      ))}
    </div>
  );
}

async function copyDeliveryNumber(text: string) {
  try {
    await navigator.clipboard.writeText(text);
    showMessage('Numéro de BL copié dans le presse-papiers !');
  } catch {
    showMessage('Erreur lors de la copie');
  }
}

export function ReceptionCard({
  reception,
  product,
  result,
  onFollow,
}: {
  reception: Reception;
  product: ReceptionProduct;
  result: TraceResult;
  onFollow: Follow;
}) {
  const stock = stockLeft(product);
  const dlc = product.dlc || product.expiryDate;
  const useBy = dlc || product.ddm;
  const allergens = product.allergens ?? [];
  return (
    <Card data-card="reception">
      <CardHeader>
        <CardTitle>Traçabilité {reception.supplierName} - Réception</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-5">
          <Field label="Fournisseur">{reception.supplierName}</Field>
          <Field label="Date de réception">{formatShortDate(reception.timestamp)}</Field>
          <Field label="Température">
            {product.temperature !== undefined && product.temperature !== null
              ? `${product.temperature}°C`
              : 'Non renseignée'}
          </Field>
          <Field label="N° BL">
            <span className="inline-flex items-center gap-1">
              {reception.deliveryNumber}
              <Button
                variant="ghost"
                size="icon"
                title="Copier le numéro de BL"
                aria-label="Copier le numéro de BL"
                onClick={() => void copyDeliveryNumber(reception.deliveryNumber ?? '')}
              >
                <Copy aria-hidden="true" />
              </Button>
            </span>
          </Field>
          <Field label="Statut">
            {reception.status === 'conforme' ? '✅ Conforme' : '⚠️ Non conforme'}
          </Field>
        </div>
        <section
          className="rounded-lg border border-slate-200 bg-slate-50 p-4"
          aria-label="Détails du produit"
        >
          <h4 className="mb-2 font-semibold">Détails du produit</h4>
          <div className="grid gap-3 sm:grid-cols-3">
            <Field label="Nom">{product.name}</Field>
            <Field label="Lot">
              <LotLink lot={product.lotNumber ?? ''} onFollow={onFollow} />
            </Field>
            <Field label="Quantité initiale">{initialQuantityText(product)}</Field>
          </div>
          {stock && (
            <div className="mt-3" data-stock>
              <p className="text-xs font-medium text-slate-500 uppercase">Stock restant</p>
              <p className="flex flex-wrap items-center gap-2 text-sm">
                {stock.remaining === 0 ? (
                  <>
                    <span className="font-bold text-red-600">0 pièces</span>
                    <Badge tone="red">STOCK ÉPUISÉ</Badge>
                  </>
                ) : (
                  <span className="font-bold text-green-700">{stock.remaining} pièces</span>
                )}
                {stock.used > 0 && (
                  <span className="text-slate-600">
                    (Utilisé: {stock.used} pièces)
                    {result.exits.length > 0 &&
                      ` • ${result.exits.length} ${plural(result.exits.length, 'sortie')} ${plural(result.exits.length, 'enregistrée')}`}
                    {result.productions.length > 0 &&
                      ` • Utilisé dans ${result.productions.length} ${plural(result.productions.length, 'production')}`}
                  </span>
                )}
              </p>
            </div>
          )}
        </section>
        <div
          className={cn(
            'rounded-lg border p-4 text-center',
            !useBy
              ? 'border-slate-200 bg-slate-50 text-slate-500'
              : isPastDay(useBy)
                ? 'border-red-300 bg-red-50 text-red-700'
                : 'border-green-300 bg-green-50 text-green-700',
          )}
          data-use-by
        >
          <p className="text-sm font-medium">
            {dlc
              ? 'DLC (Date Limite de Consommation)'
              : product.ddm
                ? 'DDM (Date de Durabilité Minimale)'
                : 'DLC/DDM'}
          </p>
          <p className="text-2xl font-bold">{useBy ? dayText(useBy) : 'Non renseignée'}</p>
        </div>
        {allergens.length > 0 && (
          <div>
            <p className="mb-1 text-sm font-medium text-slate-700">Allergènes présents</p>
            <AllergenBadges allergens={allergens} />
          </div>
        )}
        {(product.photos ?? []).length > 0 && <ReceptionPhotos photos={product.photos ?? []} />}
      </CardContent>
    </Card>
  );
}

export function FinishedProductCard({
  production,
  receptions,
  onFollow,
}: {
  production: ProductionRecord;
  receptions: readonly Reception[];
  onFollow: Follow;
}) {
  const allergens = finishedProductAllergens(production, receptions);
  const date = readDate(production.productionDate);
  return (
    <Card data-card="finished-product">
      <CardHeader>
        <CardTitle>Produit Fini</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="grid gap-3 sm:grid-cols-4">
          <Field label="Produit">{production.finishedProductName}</Field>
          <Field label="N° Lot PF">
            <LotLink lot={production.finishedProductLot} onFollow={onFollow} />
          </Field>
          <Field label="Date de production">
            {date ? formatShortDate(date) : 'Date non disponible'}
          </Field>
          <Field label="Opérateur">{production.operator}</Field>
        </div>
        {production.internalDlc && (
          <div className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-amber-900">
            <p className="text-sm font-medium">DLC interne (j+2)</p>
            <p className="text-lg font-bold">⏰ {production.internalDlc}</p>
          </div>
        )}
        <div>
          <p className="mb-2 text-sm font-medium text-slate-700">Matières premières utilisées</p>
          <ul className="flex flex-col gap-2">
            {(production.rawMaterials ?? []).map((m, index) => {
              const source = receptionLineOf(receptions, m.lotNumber);
              const line = source?.product;
              const useBy = line ? line.dlc || line.expiryDate : undefined;
              return (
                <li
                  key={`${m.lotNumber}-${index}`}
                  className="rounded-lg border border-slate-200 p-3 text-sm"
                >
                  <div className="flex flex-wrap justify-between gap-2">
                    <div className="min-w-0">
                      <p className="font-medium">{m.productName}</p>
                      <p>
                        Lot: <LotLink lot={m.lotNumber} onFollow={onFollow} />
                      </p>
                      {source && (
                        <p className="text-slate-600">
                          Fournisseur: {source.reception.supplierName} • Reçu le{' '}
                          {formatShortDate(source.reception.timestamp)}
                        </p>
                      )}
                    </div>
                    <div className="text-right">
                      <p className="text-xs text-slate-500">Quantité utilisée</p>
                      <p className="font-semibold">
                        {m.quantityUsed ?? 0} {m.unit || m.measurementUnit || 'unité(s)'}
                      </p>
                    </div>
                  </div>
                  {line && (
                    <div className="mt-2 flex flex-col gap-1 text-slate-700">
                      {(useBy || line.ddm) && (
                        <p>
                          {useBy ? 'DLC' : 'DDM'}: {dayText(useBy || line.ddm)}
                        </p>
                      )}
                      {line.temperature ? (
                        <p>Température à réception: {line.temperature}°C</p>
                      ) : null}
                      {(line.allergens ?? []).length > 0 && (
                        <div className="flex flex-wrap items-center gap-1">
                          <span>Allergènes</span>
                          <AllergenBadges allergens={line.allergens ?? []} />
                        </div>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
        {allergens.length > 0 && (
          <div className="rounded-lg border border-red-200 bg-red-50 p-3">
            <p className="mb-1 text-sm font-medium text-red-900">
              Tous les allergènes présents dans ce produit fini
            </p>
            <AllergenBadges allergens={allergens} />
          </div>
        )}
      </CardContent>
    </Card>
  );
}

export function ProductionsCard({
  productions,
  lot,
  onFollow,
}: {
  productions: readonly ProductionRecord[];
  lot: string;
  onFollow: Follow;
}) {
  const count = productions.length;
  return (
    <Card data-card="productions">
      <CardHeader className="flex-row flex-wrap items-start justify-between gap-2">
        <div>
          <CardTitle>Incorporé en Production</CardTitle>
          <CardDescription>
            Ce lot a été utilisé comme matière première dans {count} {plural(count, 'production')}
          </CardDescription>
        </div>
        <Badge tone="purple">
          {count} {plural(count, 'lot')} {plural(count, 'produit')}
        </Badge>
      </CardHeader>
      <CardContent>
        <ul className="flex flex-col gap-3">
          {productions.map((p) => {
            const used = (p.rawMaterials ?? []).find(
              (m) => (m.lotNumber ?? '').toUpperCase() === lot,
            );
            return (
              <li key={p.id} className="rounded-lg border border-slate-200 p-3 text-sm">
                <div className="flex flex-wrap items-center justify-between gap-2">
                  <span className="flex items-center gap-2">
                    <Badge tone="purple">TRANSFORME</Badge>
                    <span className="font-semibold">{p.finishedProductName}</span>
                  </span>
                  <span className="text-slate-500">
                    {dayAtTime(p.productionDate) ?? 'Date non disponible'}
                  </span>
                </div>
                <div className="mt-2 grid gap-2 sm:grid-cols-3">
                  <Field label="Opérateur">{p.operator}</Field>
                  <Field label="Quantité incorporée">
                    {used
                      ? `${used.quantityUsed ?? 0} ${used.unit || used.measurementUnit || 'unité(s)'}`
                      : 'Non renseignée'}
                  </Field>
                  <Field label="Lot produit fini">
                    <LotLink lot={p.finishedProductLot} onFollow={onFollow} />
                  </Field>
                </div>
                {p.observations && (
                  <p className="mt-2 text-slate-700">Observations: {p.observations}</p>
                )}
              </li>
            );
          })}
        </ul>
      </CardContent>
    </Card>
  );
}

export function ExitsCard({
  exits,
  line,
}: {
  exits: readonly SalesRecord[];
  /** the searched reception lot, when it is one */
  line: ReceptionProduct | null;
}) {
  const count = exits.length;
  return (
    <Card data-card="exits">
      <CardHeader className="flex-row flex-wrap items-start justify-between gap-2">
        <div>
          <CardTitle>Sorti en Service / Consommé</CardTitle>
          <CardDescription>
            Ce lot a été sorti {count} fois vers le service ou en perte
          </CardDescription>
        </div>
        <Badge tone="orange">
          {count} {plural(count, 'sortie')}
        </Badge>
      </CardHeader>
      <CardContent>
        <ul className="flex flex-col gap-3">
          {exits.map((exit) => {
            const date = readSaleDate(exit.saleDate);
            const comment = exitComment(exit.observations);
            return (
              <li key={exit.id} className="rounded-lg border border-slate-200 p-3 text-sm">
                <div className="flex flex-wrap items-center justify-between gap-2">
                  {isLossExit(exit.customerName) ? (
                    <Badge tone="red">PERTE</Badge>
                  ) : (
                    <Badge tone="orange">SERVICE</Badge>
                  )}
                  <span className="text-slate-500">
                    {date ? dayAtTime(date.getTime()) : 'Date non disponible'}
                  </span>
                </div>
                <div className="mt-2 grid gap-2 sm:grid-cols-3">
                  <Field label="Type de sortie">{exit.customerName}</Field>
                  <Field label="Quantité sortie">
                    {exit.quantity} {exit.unit}
                  </Field>
                  <Field label="Opérateur">{exitOperator(exit.observations)}</Field>
                </div>
                {comment && (
                  <div className="mt-2">
                    <Field label="Observations">{comment}</Field>
                  </div>
                )}
                <div className="mt-3">
                  <LabelPrintButton size="sm" product={traceExitLabel(exit, line)} />
                </div>
              </li>
            );
          })}
        </ul>
      </CardContent>
    </Card>
  );
}
