import type { ComponentType } from 'react';
import type { LucideIcon } from 'lucide-react';

export const SECTION_IDS = [
  'dashboard',
  'equipment',
  'oil',
  'cooling',
  'cooking',
  'thermometer',
  'cleaning',
  'hazards',
  'reports',
  'reception',
  'production',
  'exits',
  'traceability',
  'admin',
] as const;

export type SectionId = (typeof SECTION_IDS)[number];

/** An item to have already chosen in the form of the section being opened. */
export type SectionSelection = { equipmentId: string } | { fryerId: string } | { taskId: string };

/** What the shell hands to every section view. */
export interface SectionViewProps {
  /**
   * Switches the visible section directly (no unsaved-changes question);
   * `selection` is handed to the opened view once, as `initialSelection`.
   */
  setActiveTab: (id: string, selection?: SectionSelection) => void;
  /** Set only when the section was opened for a given item; a plain visit has none. */
  initialSelection?: SectionSelection;
  /** The reception form reports here whether it holds unsaved changes. */
  notifyDirty: (dirty: boolean) => void;
  /** Changed by the shell to force the dashboard to reload (each non-zero change). */
  refreshTrigger: number;
}

/**
 * A section's view. One kept in a script of its own (see `lazyView`) carries
 * `preload`, which fetches that script ahead of time and never rejects.
 */
export type SectionView = ComponentType<SectionViewProps> & { preload?: () => Promise<void> };

/**
 * One entry of the navigation. The list itself, with the views, is registered
 * at the page's top (`page/sectionRegistry.tsx`): the shell only receives it.
 */
export interface SectionDefinition {
  id: SectionId;
  label: string;
  icon: LucideIcon;
  /** Missing while the section's view is not available: a placeholder is shown. */
  view?: SectionView;
}

/**
 * What the shell hands to a companion: a piece of the page that lives as long
 * as the application is shown, beside the views (registered at the page's top).
 */
export interface CompanionProps {
  /** Shows that section unless the cook is in the middle of typing into a form. */
  openSectionIfIdle: (id: SectionId) => void;
}

export const DEFAULT_SECTION: SectionId = 'dashboard';

/** The section shown for an id: any unknown id shows the first (the dashboard). */
export function resolveSection(
  sections: readonly SectionDefinition[],
  id: string,
): SectionDefinition {
  return sections.find((section) => section.id === id) ?? sections[0];
}
