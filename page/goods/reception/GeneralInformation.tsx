import type { Supplier } from '@/storage/types';
import {
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  SelectField,
  TextareaField,
  TextField,
} from '@/shell/ui';
import { Required } from './ProductFields';
import {
  frenchDateToInput,
  inputToFrenchDate,
  STATUS_OPTIONS,
  type ReceptionForm,
} from './receptionRules';

interface GeneralInformationProps {
  form: ReceptionForm;
  suppliers: readonly Supplier[];
  onSupplierChange: (id: string) => void;
  onChange: (changes: Partial<ReceptionForm>) => void;
}

/** The delivery itself: supplier, delivery note, day and time, status and remarks. */
export function GeneralInformation({
  form,
  suppliers,
  onSupplierChange,
  onChange,
}: GeneralInformationProps) {
  // An inactive supplier is not offered, but a reception loaded for editing keeps its own.
  const offered = suppliers.filter((s) => s.isActive || s.id === form.supplierName);
  const supplierOptions =
    offered.length > 0
      ? offered.map((s) => ({ value: s.id, label: s.name }))
      : [{ value: 'none', label: 'Aucun fournisseur actif', disabled: true }];
  const withRemarks = form.status === 'avec-reserves' || form.status === 'non-conforme';
  const remarkLabel = (text: string) =>
    form.status === 'non-conforme' ? <Required>{text}</Required> : text;

  return (
    <Card>
      <CardHeader>
        <CardTitle>Informations Générales</CardTitle>
        <CardDescription>Détails de la livraison et du fournisseur</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="grid gap-4 md:grid-cols-2">
          <SelectField
            id="reception-supplier"
            label={<Required>Fournisseur</Required>}
            value={form.supplierName}
            placeholder="Sélectionner un fournisseur"
            options={supplierOptions}
            onValueChange={onSupplierChange}
          />
          <TextField
            id="reception-delivery-number"
            label={<Required>N° de livraison</Required>}
            value={form.deliveryNumber}
            placeholder="Ex: BL-2024-001"
            onValueChange={(deliveryNumber) => onChange({ deliveryNumber })}
          />
          <TextField
            id="reception-date"
            label="Date"
            type="date"
            value={frenchDateToInput(form.date)}
            onValueChange={(value) => value && onChange({ date: inputToFrenchDate(value) })}
          />
          <TextField
            id="reception-time"
            label="Heure"
            type="time"
            value={form.time}
            onValueChange={(time) => onChange({ time })}
          />
          <SelectField
            id="reception-status"
            label="Statut de la réception"
            value={form.status}
            options={STATUS_OPTIONS}
            onValueChange={(status) => onChange({ status })}
          />
        </div>
        <TextareaField
          id="reception-observations"
          label="Observations générales"
          rows={2}
          value={form.generalObservations}
          placeholder="Observations sur la livraison..."
          onValueChange={(generalObservations) => onChange({ generalObservations })}
        />
        {withRemarks && (
          <>
            <TextareaField
              id="reception-anomalies"
              label={remarkLabel('Anomalies constatées')}
              rows={3}
              value={form.anomalies}
              placeholder="Décrire les anomalies constatées lors de la réception..."
              onValueChange={(anomalies) => onChange({ anomalies })}
            >
              <p className="text-xs text-slate-500">
                Décrivez toutes les anomalies observées (emballage endommagé, température
                incorrecte, etc.)
              </p>
            </TextareaField>
            <TextareaField
              id="reception-corrective-actions"
              label={remarkLabel('Actions correctives')}
              rows={3}
              value={form.correctiveActions}
              placeholder="Décrire les actions correctives mises en place..."
              onValueChange={(correctiveActions) => onChange({ correctiveActions })}
            >
              <p className="text-xs text-slate-500">
                Indiquez les mesures prises (refus de la livraison, mise en quarantaine, retour
                fournisseur, etc.)
              </p>
            </TextareaField>
          </>
        )}
      </CardContent>
    </Card>
  );
}
