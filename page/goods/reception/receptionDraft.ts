// The reception being typed, kept in the page's key-value storage so that it
// survives a crash, a closed window or a change of section.
import { formHasContent, type ProductEntry, type ReceptionForm } from './receptionRules';

export const DRAFT_KEY = 'haccp_reception_draft';
export const DRAFT_DELETED_KEY = 'haccp_reception_deleted';
/** A draft older than this is dropped at the next start of the view. */
export const DRAFT_MAX_AGE_MS = 86_400_000;
const LOG_TAG = 'GoodsReception';

export interface ReceptionDraft {
  newReception: ReceptionForm;
  newProduct: ProductEntry;
  labelMode: boolean;
  editingReceptionId: string | null;
  /** epoch milliseconds of the last write */
  timestamp: number;
}

/**
 * The draft to offer from its stored text: readable, younger than 24 hours,
 * with both parts, and holding something worth keeping; null otherwise.
 */
export function draftToOffer(text: string | null, now: number): ReceptionDraft | null {
  if (!text) return null;
  try {
    const draft = JSON.parse(text) as Partial<ReceptionDraft> | null;
    if (!draft || typeof draft !== 'object') return null;
    if (typeof draft.timestamp !== 'number' || now - draft.timestamp >= DRAFT_MAX_AGE_MS)
      return null;
    if (!draft.newReception || !draft.newProduct) return null;
    const reception = { ...draft.newReception, products: draft.newReception.products ?? [] };
    const product = {
      ...draft.newProduct,
      photos: draft.newProduct.photos ?? [],
      allergens: draft.newProduct.allergens ?? [],
    };
    if (!formHasContent(reception, product)) return null;
    return {
      newReception: reception,
      newProduct: product,
      labelMode: Boolean(draft.labelMode),
      editingReceptionId: draft.editingReceptionId ?? null,
      timestamp: draft.timestamp,
    };
  } catch (error) {
    console.warn(LOG_TAG, 'unreadable reception draft', error);
    return null;
  }
}

export function readStoredDraft(): string | null {
  try {
    return localStorage.getItem(DRAFT_KEY);
  } catch (error) {
    console.warn(LOG_TAG, 'the reception draft could not be read', error);
    return null;
  }
}

export function writeDraft(draft: ReceptionDraft): void {
  try {
    localStorage.setItem(DRAFT_KEY, JSON.stringify(draft));
  } catch (error) {
    console.warn(LOG_TAG, 'the reception draft could not be written', error);
  }
}

export function removeDraft(): void {
  try {
    localStorage.removeItem(DRAFT_KEY);
  } catch (error) {
    console.warn(LOG_TAG, 'the reception draft could not be removed', error);
  }
}

export function storedDraftDeleted(): boolean {
  try {
    return localStorage.getItem(DRAFT_DELETED_KEY) === 'true';
  } catch {
    return false;
  }
}

export function storeDraftDeleted(deleted: boolean): void {
  try {
    if (deleted) localStorage.setItem(DRAFT_DELETED_KEY, 'true');
    else localStorage.removeItem(DRAFT_DELETED_KEY);
  } catch (error) {
    console.warn(LOG_TAG, 'the draft marker could not be stored', error);
  }
}

/** The facts the draft dialog shows. */
export function draftSummary(draft: ReceptionDraft): {
  lines: number;
  photos: number;
  savedAt: string;
} {
  const photos =
    draft.newReception.products.reduce((sum, line) => sum + (line.photos?.length ?? 0), 0) +
    draft.newProduct.photos.length;
  const when = new Date(draft.timestamp);
  const pad = (n: number) => n.toString().padStart(2, '0');
  const savedAt = `${pad(when.getDate())}/${pad(when.getMonth() + 1)}/${when.getFullYear()} à ${pad(when.getHours())}:${pad(when.getMinutes())}`;
  return { lines: draft.newReception.products.length, photos, savedAt };
}

/** The message shown once a draft is put back. */
export function restoredMessage(lines: number, photos: number): string {
  return [
    '✅ Brouillon restauré !',
    '',
    `📦 ${lines} produit(s) récupéré(s)`,
    `📸 ${photos} photo(s) récupérée(s)`,
    '',
    'Vous pouvez continuer votre saisie.',
  ].join('\n');
}
