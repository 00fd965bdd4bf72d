import {
  ChartColumn,
  Droplet,
  Factory,
  Flame,
  House,
  Package,
  Search,
  Settings,
  Snowflake,
  SprayCan,
  Target,
  Thermometer,
  TriangleAlert,
} from 'lucide-react';
import type { ComponentType } from 'react';
import { lazyView } from '@/shell/lazyView';
import type { CompanionProps, SectionDefinition } from '@/shell/sections';
import { Dashboard } from '@/oversight/Dashboard';
import { AdminPanel } from '@/oversight/AdminPanel';
import { CleaningSchedule } from '@/controls/CleaningSchedule';
import { CookingControl } from '@/controls/CookingControl';
import { HazardAnalysis } from '@/controls/HazardAnalysis';
import { ThermometerCalibration } from '@/controls/ThermometerCalibration';
import { CoolingControl } from '@/controls/CoolingControl';
import { EquipmentControls } from '@/controls/EquipmentControls';
import { OilControl } from '@/controls/OilControl';
import { TodoReminder } from '@/oversight/reminder/TodoReminder';

const GoodsReception = lazyView(() =>
  import('@/goods/reception/GoodsReception').then((m) => ({ default: m.GoodsReception })),
);
const ProductionView = lazyView(() => import('@/goods/production/ProductionView'));
const ExitsView = lazyView(() => import('@/goods/exits/ExitsView'));
const TraceabilityView = lazyView(() => import('@/goods/traceability/TraceabilityView'));
const Reports = lazyView(() =>
  import('@/oversight/reports/Reports').then((m) => ({ default: m.Reports })),
);

/**
 * The sections of the application, in menu order, with the view each one shows.
 * A new section's view is registered here (heavy views through `lazyView`,
 * which the shell preloads shortly after the first screen); the shell receives
 * this list and never imports a view itself.
 * Production and exits share their icon.
 */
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
  { id: 'reports', label: '📊 Rapports', icon: ChartColumn, view: Reports },
  { id: 'reception', label: '📦 Réception', icon: Package, view: GoodsReception },
  { id: 'production', label: '🏭 Production', icon: Factory, view: ProductionView },
  { id: 'exits', label: '📤 Sorties', icon: Factory, view: ExitsView },
  { id: 'traceability', label: '🔍 Traçabilité', icon: Search, view: TraceabilityView },
  { id: 'admin', label: '⚙️ Administration', icon: Settings, view: AdminPanel },
];

/** Pieces of the page that live as long as the application, beside the views. */
export const COMPANIONS: readonly ComponentType<CompanionProps>[] = [TodoReminder];
