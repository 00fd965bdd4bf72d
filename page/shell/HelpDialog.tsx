import { Dialog } from './ui';

const STEPS = [
  ['Introduction :', 'Configurez le nom de votre entreprise dans', 'Administration / Paramètres'],
  [
    'Équipements :',
    'Ajoutez vos réfrigérateurs, congélateurs, etc., via',
    'Administration / Équipements',
  ],
  ['Friteuses :', 'Ajoutez vos friteuses si vous en utilisez dans', 'Administration / Friteuses'],
  [
    'Fournisseurs :',
    'Créez vos fournisseurs et leurs produits via',
    'Administration / Fournisseurs',
  ],
  ['Nettoyage :', 'Ajoutez vos tâches de nettoyage dans', 'Administration / Nettoyage'],
] as const;

export function HelpDialog({
  open,
  onOpenChange,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}) {
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title="Bien démarrer avec Ostrel"
      description="Pour bien configurer votre établissement, suivez ces étapes dans l'ordre :"
    >
      <ol className="list-decimal space-y-3 pl-5 text-slate-700">
        {STEPS.map(([lead, sentence, path]) => (
          <li key={lead}>
            <strong>{lead}</strong> {sentence} <em>{path}</em>.
          </li>
        ))}
      </ol>
    </Dialog>
  );
}
