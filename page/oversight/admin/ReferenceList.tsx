import type { ReactNode } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import {
  Badge,
  Button,
  ClampedText,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Switch,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
} from '@/shell/ui';
import type { ItemActions, ReferenceItem } from './useReferenceKind';

export interface ReferenceColumn<T> {
  header: string;
  cell: (item: T) => ReactNode;
}

interface ReferenceListProps<T extends { id: string }> {
  title: string;
  subtitle: string;
  addLabel: string;
  emptyText: string;
  items: readonly T[];
  onAdd: () => void;
  /** Table columns on wide screens. */
  columns: ReadonlyArray<ReferenceColumn<T>>;
  /** One card per record on narrow screens. */
  renderCard: (item: T) => ReactNode;
}

/** The administration list frame: title, add button, table on wide screens, cards on narrow. */
export function ReferenceList<T extends { id: string }>({
  title,
  subtitle,
  addLabel,
  emptyText,
  items,
  onAdd,
  columns,
  renderCard,
}: ReferenceListProps<T>) {
  return (
    <Card>
      <CardHeader className="flex-row flex-wrap items-start justify-between gap-3">
        <div className="flex min-w-0 flex-col gap-1">
          <CardTitle>{title}</CardTitle>
          <CardDescription>{subtitle}</CardDescription>
        </div>
        <Button onClick={onAdd}>
          <Plus aria-hidden="true" />
          {addLabel}
        </Button>
      </CardHeader>
      <CardContent>
        {items.length === 0 ? (
          <p className="py-8 text-center text-slate-500">{emptyText}</p>
        ) : (
          <>
            <div className="hidden md:block">
              <Table>
                <TableHeader>
                  <TableRow>
                    {columns.map((column) => (
                      <TableHead key={column.header}>{column.header}</TableHead>
                    ))}
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {items.map((item) => (
                    <TableRow key={item.id}>
                      {columns.map((column) => (
                        <TableCell key={column.header}>{column.cell(item)}</TableCell>
                      ))}
                    </TableRow>
                  ))}
                </TableBody>
              </Table>
            </div>
            <ul className="flex flex-col gap-3 md:hidden">
              {items.map((item) => (
                <li key={item.id}>{renderCard(item)}</li>
              ))}
            </ul>
          </>
        )}
      </CardContent>
    </Card>
  );
}

export function ActiveBadge({ active }: { active: boolean }) {
  return <Badge tone={active ? 'green' : 'gray'}>{active ? 'Actif' : 'Inactif'}</Badge>;
}

/** Emoji and name, the first column of every list. */
export function NameCell({ emoji, name }: { emoji?: string; name: string }) {
  return (
    <span className="flex items-center gap-2 font-medium">
      {emoji && <span aria-hidden="true">{emoji}</span>}
      {/* Capped so that a long name leaves the other columns their whole words. */}
      <ClampedText text={name} className="max-w-xs min-w-0" />
    </span>
  );
}

interface RowActionsProps {
  name: string;
  active: boolean;
  onEdit: () => void;
  onDelete: () => void;
  onToggle: (active: boolean) => void;
  /** Buttons placed between edit and delete. */
  children?: ReactNode;
}

/** The "Actions" column: edit, delete and the on/off switch. */
export function RowActions({
  name,
  active,
  onEdit,
  onDelete,
  onToggle,
  children,
}: RowActionsProps) {
  return (
    <div className="flex items-center gap-1">
      <Button variant="ghost" size="icon" aria-label={`Éditer ${name}`} onClick={onEdit}>
        <Pencil aria-hidden="true" />
      </Button>
      {children}
      <Button
        variant="ghost"
        size="icon"
        aria-label={`Supprimer ${name}`}
        className="text-red-600 hover:bg-red-50 hover:text-red-700"
        onClick={onDelete}
      >
        <Trash2 aria-hidden="true" />
      </Button>
      <Switch checked={active} onCheckedChange={onToggle} aria-label={`Actif : ${name}`} />
    </div>
  );
}

interface ReferenceCardProps extends ItemActions {
  item: ReferenceItem;
  line: ReactNode;
}

/** A record as a card on narrow screens: emoji, name, detail line, switch, "Éditer", "Supprimer". */
export function ReferenceCard({ item, line, onEdit, onDelete, onToggle }: ReferenceCardProps) {
  const { emoji, name, isActive: active } = item;
  return (
    <div className="flex flex-col gap-3 rounded-lg border border-slate-200 p-3">
      <div className="flex items-start gap-3">
        {emoji && (
          <span className="text-2xl leading-none" aria-hidden="true">
            {emoji}
          </span>
        )}
        <div className="min-w-0 flex-1">
          <p className="font-medium">
            <ClampedText text={name} />
          </p>
          <p className="text-sm break-words text-slate-500">{line}</p>
        </div>
        <Switch checked={active} onCheckedChange={onToggle} aria-label={`Actif : ${name}`} />
      </div>
      <div className="flex gap-2">
        <Button variant="outline" size="sm" className="flex-1" onClick={onEdit}>
          <Pencil aria-hidden="true" />
          Éditer
        </Button>
        <Button variant="destructive" size="sm" className="flex-1" onClick={onDelete}>
          <Trash2 aria-hidden="true" />
          Supprimer
        </Button>
      </div>
    </div>
  );
}

interface ReferenceKindListProps<T extends ReferenceItem> extends Omit<
  ReferenceListProps<T>,
  'columns' | 'renderCard'
> {
  /** Header of the first column, the emoji and name. */
  nameHeader: string;
  /** The kind's own columns, between the name and "Statut". */
  columns: ReadonlyArray<ReferenceColumn<T>>;
  /** The detail line of the card on narrow screens. */
  cardLine: (item: T) => string;
  actionsFor: (item: T) => ItemActions;
}

/** The list of equipment, fryers or cleaning tasks: name, own columns, status, actions. */
export function ReferenceKindList<T extends ReferenceItem>({
  nameHeader,
  columns,
  cardLine,
  actionsFor,
  ...frame
}: ReferenceKindListProps<T>) {
  const allColumns: ReferenceColumn<T>[] = [
    { header: nameHeader, cell: (item) => <NameCell emoji={item.emoji} name={item.name} /> },
    ...columns,
    { header: 'Statut', cell: (item) => <ActiveBadge active={item.isActive} /> },
    {
      header: 'Actions',
      cell: (item) => <RowActions name={item.name} active={item.isActive} {...actionsFor(item)} />,
    },
  ];
  return (
    <ReferenceList
      {...frame}
      columns={allColumns}
      renderCard={(item) => (
        <ReferenceCard item={item} line={cardLine(item)} {...actionsFor(item)} />
      )}
    />
  );
}
