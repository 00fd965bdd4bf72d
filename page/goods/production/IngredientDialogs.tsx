import { useState } from 'react';
import { Badge, Button, Dialog, Input, Label, useProgressiveCount } from '@/shell/ui';
import type { StockCandidate } from '../stock';
import { clampQuantity, remainingAfterUse } from './productionRules';

const QUICK_QUANTITIES = [1, 2, 5, 10] as const;

interface SearchDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  search: string;
  onSearchChange: (text: string) => void;
  /** Candidates already filtered by the search text. */
  found: readonly StockCandidate[];
  onChoose: (candidate: StockCandidate) => void;
}

/** "Rechercher un ingrédient": the lots in stock whose name or lot matches. */
export function IngredientSearchDialog({
  open,
  onOpenChange,
  search,
  onSearchChange,
  found,
  onChoose,
}: SearchDialogProps) {
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title="Rechercher un ingrédient"
      description="Sélectionnez un produit en stock"
      size="lg"
      footer={
        <Button variant="outline" onClick={() => onOpenChange(false)}>
          Annuler
        </Button>
      }
    >
      <div className="flex flex-col gap-3">
        <Input
          autoFocus
          aria-label="Rechercher un ingrédient"
          placeholder="Nom du produit ou numéro de lot..."
          value={search}
          onChange={(event) => onSearchChange(event.target.value)}
        />
        {found.length === 0 ? (
          <p className="py-6 text-center text-slate-500">
            {search ? 'Aucun produit trouvé' : 'Tapez pour rechercher'}
          </p>
        ) : (
          <CandidateList found={found} onChoose={onChoose} />
        )}
      </div>
    </Dialog>
  );
}

/** The lots offered; an empty search offers every lot in stock, so the list grows after the first screenful. */
function CandidateList({
  found,
  onChoose,
}: {
  found: readonly StockCandidate[];
  onChoose: (candidate: StockCandidate) => void;
}) {
  const count = useProgressiveCount(found);
  return (
    <ul className="flex flex-col gap-2" aria-label="Produits en stock">
      {found.slice(0, count).map((c) => (
        <li key={`${c.receptionId}|${c.lotNumber}`}>
          <button
            type="button"
            className="flex w-full cursor-pointer items-center justify-between gap-3 rounded-lg border border-slate-200 p-3 text-left hover:border-blue-400 hover:bg-blue-50"
            onClick={() => onChoose(c)}
          >
            <span className="min-w-0">
              <span className="block font-medium text-slate-900">{c.productName}</span>
              <span className="block text-sm text-slate-600">
                Lot: {c.lotNumber} • Stock restant: {c.stock} {c.unit}
                {c.supplierName ? ` • ${c.supplierName}` : ''}
              </span>
            </span>
            <Badge tone="green">EN STOCK</Badge>
          </button>
        </li>
      ))}
    </ul>
  );
}

interface QuantityDialogProps {
  candidate: StockCandidate | null;
  onClose: () => void;
  /** Back to the search without adding. */
  onBack: () => void;
  /** Adds the ingredient; `more` reopens the search. */
  onAdd: (quantity: number, more: boolean) => void;
}

/** The quantity used of one lot: quick buttons, "Tout" and a typed value clamped to the stock. */
export function QuantityDialog({ candidate, onClose, onBack, onAdd }: QuantityDialogProps) {
  const [typed, setTyped] = useState('');
  const [quantity, setQuantity] = useState(0);
  const stock = candidate?.stock ?? 0;
  const unit = candidate?.unit ?? '';

  const set = (value: number) => {
    setQuantity(value);
    setTyped(String(value));
  };
  const reset = () => {
    setQuantity(0);
    setTyped('');
  };

  return (
    <Dialog
      open={candidate !== null}
      onOpenChange={(open) => {
        if (!open) {
          reset();
          onClose();
        }
      }}
      title={candidate?.productName ?? ''}
      description={candidate ? `Lot: ${candidate.lotNumber} • Stock restant: ${stock} ${unit}` : ''}
      footer={
        <>
          <Button
            variant="outline"
            onClick={() => {
              reset();
              onBack();
            }}
          >
            Retour a la recherche
          </Button>
          <Button
            variant="secondary"
            disabled={quantity <= 0}
            onClick={() => {
              reset();
              onAdd(quantity, true);
            }}
          >
            Ajouter et continuer la recette
          </Button>
          <Button
            disabled={quantity <= 0}
            onClick={() => {
              reset();
              onAdd(quantity, false);
            }}
          >
            Ajouter et valider les ingrédients
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <Label htmlFor="ingredient-quantity">Quantité utilisée ({unit})</Label>
        <div className="flex flex-wrap gap-2">
          {QUICK_QUANTITIES.map((value) => (
            <Button
              key={value}
              variant="outline"
              disabled={value > stock}
              onClick={() => set(value)}
            >
              {value}
            </Button>
          ))}
          <Button variant="outline" onClick={() => set(stock)}>
            Tout
          </Button>
        </div>
        <Input
          id="ingredient-quantity"
          autoFocus
          type="number"
          step="0.01"
          min="0.01"
          max={stock}
          inputMode="decimal"
          placeholder="Quantité personnalisée..."
          value={typed}
          onChange={(event) => {
            const value = clampQuantity(event.target.value, stock);
            setQuantity(value);
            // A value above the stock becomes the stock in the field too.
            setTyped(
              Number.parseFloat(event.target.value) > stock ? String(stock) : event.target.value,
            );
          }}
        />
        {quantity > 0 && (
          <p className="text-sm text-slate-600">
            Restant après usage : {remainingAfterUse(stock, quantity)} {unit}
          </p>
        )}
      </div>
    </Dialog>
  );
}
