import { useCallback, useEffect, useState, type ReactNode } from 'react';
import { Database, Droplet, Settings, SprayCan, Thermometer, Truck } from 'lucide-react';
import {
  haccpStorage,
  STORAGE_EVENTS,
  type CleaningTask,
  type Equipment,
  type Fryer,
  type Supplier,
} from '@/storage';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/shell/ui';
import { CleaningTasksTab } from './admin/CleaningTasksTab';
import { EquipmentTab } from './admin/EquipmentTab';
import { FryersTab } from './admin/FryersTab';
import { BackupProgressDialog } from './backup/BackupProgressDialog';
import { BackupTab } from './backup/BackupTab';
import { useBackupActions } from './backup/useBackupActions';
import { useDatabaseStats } from './backup/useDatabaseStats';
import { SettingsTab } from './settings/SettingsTab';
import { SuppliersTab } from './suppliers/SuppliersTab';

export interface AdminLists {
  equipments: Equipment[];
  tasks: CleaningTask[];
  suppliers: Supplier[];
  fryers: Fryer[];
}

const EMPTY_LISTS: AdminLists = { equipments: [], tasks: [], suppliers: [], fryers: [] };

/** Reads the four lists in turn; if any read fails, all four are shown empty. */
async function readAdminLists(): Promise<AdminLists> {
  try {
    const equipments = await haccpStorage.getAllEquipments();
    const tasks = await haccpStorage.getAllCleaningTasks();
    const suppliers = await haccpStorage.getAllSuppliers();
    const fryers = await haccpStorage.getAllFryers();
    return { equipments, tasks, suppliers, fryers };
  } catch (error) {
    console.error('AdminPanel', error);
    return EMPTY_LISTS;
  }
}

const LIST_EVENTS: readonly {
  key: keyof AdminLists;
  read: () => Promise<AdminLists[keyof AdminLists]>;
  events: readonly string[];
}[] = [
  {
    key: 'equipments',
    read: () => haccpStorage.getAllEquipments(),
    events: [STORAGE_EVENTS.equipments],
  },
  {
    key: 'tasks',
    read: () => haccpStorage.getAllCleaningTasks(),
    events: [STORAGE_EVENTS.cleaningTasks, STORAGE_EVENTS.cleaningTasksCleared],
  },
  {
    key: 'suppliers',
    read: () => haccpStorage.getAllSuppliers(),
    events: [STORAGE_EVENTS.suppliers],
  },
  {
    key: 'fryers',
    read: () => haccpStorage.getAllFryers(),
    events: [STORAGE_EVENTS.oilFryers, STORAGE_EVENTS.oilFryersCleared],
  },
];

type ListSetter<K extends keyof AdminLists> = (
  update: AdminLists[K] | ((items: AdminLists[K]) => AdminLists[K]),
) => void;

function useAdminLists() {
  const [lists, setLists] = useState<AdminLists>(EMPTY_LISTS);

  const reloadAll = useCallback(async () => setLists(await readAdminLists()), []);

  useEffect(() => {
    let open = true;
    void readAdminLists().then((next) => open && setLists(next));
    // A list follows every change of its kind, so a reload that failed after a
    // save is made good by the next change.
    const listeners = LIST_EVENTS.map(({ key, read, events }) => {
      const onChange = () => {
        read().then(
          (items) => open && setLists((current) => ({ ...current, [key]: items })),
          (error: unknown) => console.error('AdminPanel', 'reading the list again failed', error),
        );
      };
      for (const name of events) window.addEventListener(name, onChange);
      return () => events.forEach((name) => window.removeEventListener(name, onChange));
    });
    return () => {
      open = false;
      listeners.forEach((remove) => remove());
    };
  }, []);

  const setterFor = useCallback(
    <K extends keyof AdminLists>(key: K): ListSetter<K> =>
      (update) =>
        setLists((current) => ({
          ...current,
          [key]: typeof update === 'function' ? update(current[key]) : update,
        })),
    [],
  );

  return { lists, reloadAll, setterFor };
}

interface TabDefinition {
  value: string;
  label: string;
  icon: typeof Settings;
}

const TABS: readonly TabDefinition[] = [
  { value: 'settings', label: 'Paramètres', icon: Settings },
  { value: 'equipments', label: 'Équipements', icon: Thermometer },
  { value: 'fryers', label: 'Friteuses', icon: Droplet },
  { value: 'tasks', label: 'Nettoyage', icon: SprayCan },
  { value: 'suppliers', label: 'Fournisseurs', icon: Truck },
  { value: 'backup', label: 'Sauvegarde', icon: Database },
];

/** The stored company name, or undefined when it cannot be read (logged). */
async function readCompanyName(): Promise<string | undefined> {
  try {
    return (await haccpStorage.getSettings()).companyName ?? '';
  } catch (error) {
    console.error('AdminPanel', error);
    return undefined;
  }
}

/**
 * The company name as typed in the settings form: filled from the store when
 * the section opens, and again once a restore has replaced the stored one.
 */
function useCompanyNameField() {
  const [companyName, setCompanyName] = useState('');
  const apply = useCallback((name: string | undefined) => {
    if (name !== undefined) setCompanyName(name);
  }, []);
  const reloadCompanyName = useCallback(async () => apply(await readCompanyName()), [apply]);
  useEffect(() => {
    let open = true;
    void readCompanyName().then((name) => open && apply(name));
    return () => {
      open = false;
    };
  }, [apply]);
  return { companyName, setCompanyName, reloadCompanyName };
}

/**
 * Administration: the reference data the daily controls and the goods flow
 * offer, the company settings and reset, backup and restore.
 */
export function AdminPanel() {
  const { lists, reloadAll, setterFor } = useAdminLists();
  const { stats, loading: statsLoading, reloadStats } = useDatabaseStats();
  const { companyName, setCompanyName, reloadCompanyName } = useCompanyNameField();

  const onDataReplaced = useCallback(async () => {
    await Promise.all([reloadAll(), reloadStats(), reloadCompanyName()]);
  }, [reloadAll, reloadStats, reloadCompanyName]);
  const backup = useBackupActions(onDataReplaced);

  const panels: Record<string, ReactNode> = {
    settings: (
      <SettingsTab
        companyName={companyName}
        onCompanyNameChange={setCompanyName}
        runBackup={backup.runBackup}
        onDataReplaced={onDataReplaced}
      />
    ),
    equipments: <EquipmentTab items={lists.equipments} setItems={setterFor('equipments')} />,
    fryers: <FryersTab items={lists.fryers} setItems={setterFor('fryers')} />,
    tasks: <CleaningTasksTab items={lists.tasks} setItems={setterFor('tasks')} />,
    suppliers: <SuppliersTab items={lists.suppliers} setItems={setterFor('suppliers')} />,
    backup: (
      <BackupTab
        stats={stats}
        statsLoading={statsLoading}
        onRefreshStats={() => void reloadStats()}
        running={backup.mode}
        onBackup={() => void backup.runBackup()}
        onRestore={(file) => void backup.runRestore(file)}
      />
    ),
  };

  return (
    <div className="flex flex-col gap-4">
      <div>
        <h1 className="text-2xl font-bold text-slate-900 sm:text-3xl">Administration</h1>
        <p className="hidden text-slate-600 sm:block">Configuration HACCP</p>
      </div>
      <Tabs defaultValue="equipments">
        <TabsList>
          {TABS.map(({ value, label, icon: Icon }) => (
            <TabsTrigger key={value} value={value} aria-label={label} title={label}>
              <Icon aria-hidden="true" />
              <span className="hidden lg:inline">{label}</span>
            </TabsTrigger>
          ))}
        </TabsList>
        {TABS.map(({ value }) => (
          <TabsContent key={value} value={value}>
            {panels[value]}
          </TabsContent>
        ))}
      </Tabs>
      <BackupProgressDialog mode={backup.mode} progress={backup.progress} />
    </div>
  );
}
