import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Badge, Button, Dialog } from '@/shell/ui';
import type { CatalogueProduct } from './catalogue';

interface ProductCatalogDialogProps {
  open: boolean;
  supplierName: string;
  products: readonly CatalogueProduct[];
  onAdd: () => void;
  onEdit: (index: number) => void;
  onDelete: (index: number) => void;
  onClose: () => void;
}

function Detail({ label, value }: { label: string; value: string | number }) {
  return (
    <span>
      <span className="text-slate-500">{label}</span> {value}
    </span>
  );
}

export function ProductCatalogDialog({
  open,
  supplierName,
  products,
  onAdd,
  onEdit,
  onDelete,
  onClose,
}: ProductCatalogDialogProps) {
  return (
    <Dialog
      open={open}
      onOpenChange={(isOpen) => !isOpen && onClose()}
      title={`Produits - ${supplierName}`}
      description="Gérez la liste des produits proposés par ce fournisseur"
      size="xl"
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            Fermer
          </Button>
          <Button onClick={onAdd}>
            <Plus aria-hidden="true" />
            Ajouter un produit
          </Button>
        </>
      }
    >
      {products.length === 0 ? (
        <p className="py-6 text-center text-slate-500">Aucun produit ajouté pour ce fournisseur</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {products.map((product, index) => (
            <li
              // Products have no id: their position is what edits and deletes refer to.
              key={index}
              data-testid="catalogue-product"
              className="flex items-start gap-3 rounded-lg border border-slate-200 p-3"
            >
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <p className="font-medium break-words">{product.name}</p>
                <div className="flex flex-wrap gap-x-4 gap-y-1 text-sm">
                  {product.category && <Detail label="Catégorie:" value={product.category} />}
                  {product.containerType && (
                    <Detail label="Type contenant:" value={product.containerType} />
                  )}
                  {product.measurementUnit && (
                    <Detail label="Unité:" value={product.measurementUnit} />
                  )}
                  {product.quantityPerContainer > 0 && (
                    <Detail label="Qté/contenant:" value={product.quantityPerContainer} />
                  )}
                </div>
                {product.allergens.length > 0 && (
                  <div className="flex flex-wrap gap-1.5">
                    {product.allergens.map((allergen) => (
                      <Badge key={allergen} tone="red">
                        {allergen}
                      </Badge>
                    ))}
                  </div>
                )}
              </div>
              <Button
                variant="ghost"
                size="icon"
                aria-label={`Modifier ${product.name}`}
                onClick={() => onEdit(index)}
              >
                <Pencil aria-hidden="true" />
              </Button>
              <Button
                variant="ghost"
                size="icon"
                aria-label={`Supprimer ${product.name}`}
                className="text-red-600 hover:bg-red-50 hover:text-red-700"
                onClick={() => onDelete(index)}
              >
                <Trash2 aria-hidden="true" />
              </Button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
