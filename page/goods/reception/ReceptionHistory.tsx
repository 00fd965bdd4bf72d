import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { ChevronDown, Pencil, Search, Trash2, TriangleAlert, X } from 'lucide-react';
import { haccpStorage } from '@/storage';
import type { Reception, ReceptionProduct } from '@/storage/types';
import { formatShortDate } from '@/shell/formatters';
import { toast } from '@/shell/toast';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  cn,
  confirmAction,
  Input,
  useProgressiveCount,
  type BadgeTone,
} from '@/shell/ui';
import { EnlargedPhoto, PhotoThumbnail, useEnlargedPhoto } from '@/oversight/photos';
import { filterReceptions, prepareReceptionSearch, productDate } from './historyRules';
import { showsTotal } from './receptionRules';

const STATUS_BADGES: Record<string, { label: string; tone: BadgeTone }> = {
  conforme: { label: 'Conforme', tone: 'green' },
  'avec-reserves': { label: 'Avec réserves', tone: 'amber' },
  'non-conforme': { label: 'Non conforme', tone: 'red' },
};

const pad2 = (n: number) => n.toString().padStart(2, '0');
function clock(timestamp: string): string {
  const date = new Date(timestamp);
  return Number.isNaN(date.getTime()) ? '' : `${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

interface ReceptionHistoryProps {
  receptions: readonly Reception[];
  onEdit: (record: Reception) => void;
  onDeleted: () => Promise<void>;
}

/** Stored receptions, newest first, searchable, each opening in place. */
export function ReceptionHistory({ receptions, onEdit, onDeleted }: ReceptionHistoryProps) {
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const enlarged = useEnlargedPhoto();
  const prepared = useMemo(() => prepareReceptionSearch(receptions), [receptions]);
  const shown = useMemo(() => filterReceptions(prepared, search), [prepared, search]);
  const count = useProgressiveCount(shown);

  // The panels get callbacks that never change, so a keystroke re-renders none of them.
  const latest = useRef({ onEdit, onDeleted, enlarge: enlarged.open });
  useLayoutEffect(() => {
    latest.current = { onEdit, onDeleted, enlarge: enlarged.open };
  });

  const toggle = useCallback(
    (id: string) =>
      setOpen((current) => {
        const next = new Set(current);
        if (next.has(id)) next.delete(id);
        else next.add(id);
        return next;
      }),
    [],
  );
  const edit = useCallback((record: Reception) => latest.current.onEdit(record), []);
  const enlarge = useCallback((photo: string) => void latest.current.enlarge(photo), []);

  const remove = useCallback(async (id: string) => {
    if (!confirmAction('Êtes-vous sûr de vouloir supprimer cette réception ?')) return;
    try {
      await haccpStorage.deleteReception(id);
    } catch (error) {
      console.error('GoodsReception', 'the reception could not be deleted', error);
      toast({
        title: 'Erreur',
        description: '❌ Erreur lors de la suppression de la réception',
        variant: 'destructive',
      });
      return;
    }
    await latest.current.onDeleted();
    toast({
      title: 'Réception supprimée',
      description: 'La réception a été supprimée avec succès.',
    });
  }, []);

  return (
    <Card>
      <CardHeader>
        <CardTitle>Historique des Réceptions</CardTitle>
        <CardDescription>
          Recherchez une réception par numéro de BL, fournisseur ou produit
        </CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="relative">
          <Search
            className="pointer-events-none absolute top-1/2 left-3 size-5 -translate-y-1/2 text-slate-400"
            aria-hidden="true"
          />
          <Input
            aria-label="Rechercher"
            value={search}
            placeholder="Rechercher par N° BL, fournisseur ou produit..."
            onChange={(event) => setSearch(event.target.value)}
            className="h-12 pr-12 pl-10"
          />
          {search && (
            <button
              type="button"
              aria-label="Effacer la recherche"
              onClick={() => setSearch('')}
              className="absolute top-1/2 right-1 flex size-10 -translate-y-1/2 cursor-pointer items-center justify-center rounded-md text-slate-500 hover:bg-slate-100"
            >
              <X className="size-5" aria-hidden="true" /> <span className="sr-only">✕</span>
            </button>
          )}
        </div>

        {receptions.length === 0 ? (
          <div className="flex flex-col items-center gap-1 py-10 text-center">
            <p className="font-medium text-slate-700">Aucune réception enregistrée</p>
            <p className="text-sm text-slate-500">
              Commencez par ajouter votre première réception de marchandises
            </p>
          </div>
        ) : (
          <ul className="flex flex-col gap-3">
            {shown.slice(0, count).map((reception) => (
              <ReceptionPanel
                key={reception.id}
                reception={reception}
                isOpen={open.has(reception.id)}
                onToggle={toggle}
                onEnlarge={enlarge}
                onEdit={edit}
                onDelete={remove}
              />
            ))}
          </ul>
        )}
      </CardContent>
      {enlarged.address && <EnlargedPhoto address={enlarged.address} onClose={enlarged.close} />}
    </Card>
  );
}

interface ReceptionPanelProps {
  reception: Reception;
  isOpen: boolean;
  onToggle: (id: string) => void;
  onEnlarge: (photo: string) => void;
  onEdit: (record: Reception) => void;
  onDelete: (id: string) => Promise<void>;
}

/** One reception: its head always, its products, photos and remarks only while open. */
const ReceptionPanel = memo(function ReceptionPanel({
  reception,
  isOpen,
  onToggle,
  onEnlarge,
  onEdit,
  onDelete,
}: ReceptionPanelProps) {
  const status = STATUS_BADGES[reception.status];
  return (
    <li
      data-testid="history-reception"
      className="long-list-item overflow-hidden rounded-lg border border-slate-200"
    >
      <button
        type="button"
        aria-expanded={isOpen}
        onClick={() => onToggle(reception.id)}
        className="flex min-h-14 w-full cursor-pointer items-center gap-3 p-3 text-left hover:bg-slate-50"
      >
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <span className="font-semibold break-words text-slate-900">{reception.supplierName}</span>
          <span className="flex flex-wrap items-center gap-2 text-sm text-slate-600">
            <span>
              {formatShortDate(reception.timestamp)} {clock(reception.timestamp)}
            </span>
            {reception.deliveryNumber && <Badge tone="gray">N° {reception.deliveryNumber}</Badge>}
            <Badge tone="blue">{reception.products?.length ?? 0} produit(s)</Badge>
            {status && <Badge tone={status.tone}>{status.label}</Badge>}
          </span>
        </div>
        <ChevronDown
          aria-hidden="true"
          className={cn(
            'size-5 shrink-0 text-slate-500 transition-transform',
            isOpen && 'rotate-180',
          )}
        />
      </button>
      {isOpen && (
        <ReceptionDetails
          reception={reception}
          onEnlarge={onEnlarge}
          onEdit={() => onEdit(reception)}
          onDelete={() => void onDelete(reception.id)}
        />
      )}
    </li>
  );
});

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="min-w-0">
      <span className="text-xs font-medium text-slate-500">{label}</span>
      <p className="break-words text-slate-900">{children}</p>
    </div>
  );
}

function ProductDetails({
  product,
  onEnlarge,
}: {
  product: ReceptionProduct;
  onEnlarge: (photo: string) => void;
}) {
  const date = productDate(product);
  const photos = product.photos ?? [];
  const allergens = product.allergens ?? [];
  return (
    <div
      className="flex flex-col gap-3 rounded-md border border-slate-200 bg-white p-3"
      data-testid="history-product"
    >
      <div className="grid grid-cols-2 gap-3 text-sm md:grid-cols-3">
        <Field label="Produit:">{product.name}</Field>
        <Field label="Catégorie:">{product.category}</Field>
        <Field label="Quantité:">
          {product.quantity} {product.containerType} ({product.measurementUnit})
        </Field>
        <Field label="Température:">{product.temperature}°C</Field>
        <Field label={date.label}>{date.value}</Field>
        <Field label="N° Lot:">{product.lotNumber || product.batchNumber || '-'}</Field>
        {showsTotal(product) && (
          <>
            <Field label="Quantité par contenant:">{product.quantityPerContainer}</Field>
            <Field label="Total quantité:">
              {product.totalQuantity} {product.measurementUnit}
            </Field>
          </>
        )}
      </div>
      {product.observations && <Field label="Observations produit:">{product.observations}</Field>}
      {allergens.length > 0 && (
        <div className="flex flex-col gap-1">
          <span className="flex items-center gap-1 text-xs font-medium text-red-700">
            <TriangleAlert className="size-4" aria-hidden="true" /> Allergènes:
          </span>
          <div className="flex flex-wrap gap-2">
            {allergens.map((a) => (
              <Badge key={a} tone="red">
                ⚠️ {a}
              </Badge>
            ))}
          </div>
        </div>
      )}
      {photos.length > 0 && (
        <div className="flex flex-col gap-1">
          <span className="text-xs font-medium text-slate-500">Photos:</span>
          <div className="flex flex-wrap gap-2">
            {photos.map((photo, index) => (
              <PhotoThumbnail
                key={`${photo}-${index}`}
                photoPath={photo}
                alt={`Photo ${index + 1} de ${product.name}`}
                className="size-16"
                onClick={() => onEnlarge(photo)}
              />
            ))}
          </div>
        </div>
      )}
    </div>
  );
}

function ReceptionDetails({
  reception,
  onEnlarge,
  onEdit,
  onDelete,
}: {
  reception: Reception;
  onEnlarge: (photo: string) => void;
  onEdit: () => void;
  onDelete: () => void;
}) {
  return (
    <div className="flex flex-col gap-4 border-t border-slate-200 bg-slate-50 p-3">
      <h4 className="font-semibold text-slate-900">Produits livrés</h4>
      {(reception.products ?? []).map((product, index) => (
        <ProductDetails key={`${product.id}-${index}`} product={product} onEnlarge={onEnlarge} />
      ))}
      {reception.observations && (
        <section>
          <h4 className="font-semibold text-slate-900">Observations générales</h4>
          <p className="text-sm break-words whitespace-pre-line">{reception.observations}</p>
        </section>
      )}
      {reception.anomalies && (
        <section>
          <h4 className="font-semibold text-amber-900">Anomalies constatées</h4>
          <p className="text-sm break-words whitespace-pre-line">{reception.anomalies}</p>
        </section>
      )}
      {reception.correctiveActions && (
        <section>
          <h4 className="font-semibold text-blue-900">Actions correctives</h4>
          <p className="text-sm break-words whitespace-pre-line">{reception.correctiveActions}</p>
        </section>
      )}
      <div className="flex gap-2">
        <Button size="lg" variant="outline" className="flex-1 sm:flex-none" onClick={onEdit}>
          <Pencil /> Modifier
        </Button>
        <Button size="lg" variant="destructive" className="flex-1 sm:flex-none" onClick={onDelete}>
          <Trash2 /> Supprimer
        </Button>
      </div>
    </div>
  );
}
