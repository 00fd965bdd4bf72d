import type { ComponentType } from 'react';
import {
  ChartColumn,
  Factory,
  Flame,
  House,
  type LucideIcon,
  Package,
  Search,
  Settings,
  Snowflake,
  SprayCan,
  Target,
  Thermometer,
  TriangleAlert,
  Droplet,
} from 'lucide-react';
import { Dashboard } from '@/oversight/Dashboard';
import { AdminPanel } from '@/oversight/AdminPanel';
import { CleaningSchedule } from '@/controls/CleaningSchedule';
import { CookingControl } from '@/controls/CookingControl';
import { HazardAnalysis } from '@/controls/HazardAnalysis';
import { ThermometerCalibration } from '@/controls/ThermometerCalibration';
import { CoolingControl } from '@/controls/CoolingControl';
import { EquipmentControls } from '@/controls/EquipmentControls';
import { OilControl } from '@/controls/OilControl';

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

/** What the shell hands to every section view. */
export interface SectionViewProps {
  /** Switches the visible section directly (no unsaved-changes question). */
  setActiveTab: (id: string) => void;
  /** The reception form reports here whether it holds unsaved changes. */
  notifyDirty: (dirty: boolean) => void;
  /** Changed by the shell to force the dashboard to reload (each non-zero change). */
  refreshTrigger: number;
}

export interface SectionDefinition {
  id: SectionId;
  label: string;
  icon: LucideIcon;
  /** Missing while the section's view is not available: a placeholder is shown. */
  view?: ComponentType<SectionViewProps>;
}

/** The navigation list, in menu order. Production and exits share their icon. */
export const SECTIONS: readonly SectionDefinition[] = [
  { id: 'dashboard', label: '🏠 Tableau de bord', icon: House, view: Dashboard },
  { id: 'equipment', label: '🌡️ Températures', icon: Thermometer, view: EquipmentControls },
  { id: 'oil', label: '🛢️ Huile', icon: Droplet, view: OilControl },
  { id: 'cooling', label: '❄️ Refroidissement', icon: Snowflake, view: CoolingControl },
  { id: 'cooking', label: '🔥 Cuisson', icon: Flame, view: CookingControl },
  {
    id: 'thermometer',
    label: '🎯 Calibration Sondes',
    icon: Target,
    view: ThermometerCalibration,
  },
  { id: 'cleaning', label: '🧽 Nettoyage', icon: SprayCan, view: CleaningSchedule },
  { id: 'hazards', label: '⚠️ Dangers', icon: TriangleAlert, view: HazardAnalysis },
  { id: 'reports', label: '📊 Rapports', icon: ChartColumn },
  { id: 'reception', label: '📦 Réception', icon: Package },
  { id: 'production', label: '🏭 Production', icon: Factory },
  { id: 'exits', label: '📤 Sorties', icon: Factory },
  { id: 'traceability', label: '🔍 Traçabilité', icon: Search },
  { id: 'admin', label: '⚙️ Administration', icon: Settings, view: AdminPanel },
];

export const DEFAULT_SECTION: SectionId = 'dashboard';

/** The section shown for an id: any unknown id shows the dashboard. */
export function resolveSection(id: string): SectionDefinition {
  return SECTIONS.find((section) => section.id === id) ?? SECTIONS[0];
}
