import { useCallback, useEffect, useRef, useState } from 'react';
import { haccpStorage } from '@/storage';

export const SETTINGS_CHANGED_EVENT = 'haccp-settings-changed';

export interface AppSettings {
  establishment: string;
  companyName: string;
  address: string;
  phone: string;
  email: string;
  siret: string;
  responsibleName: string;
  responsibleTitle: string;
}

export const DEFAULT_SETTINGS: Readonly<AppSettings> = {
  establishment: '',
  companyName: '',
  address: '',
  phone: '',
  email: '',
  siret: '',
  responsibleName: '',
  responsibleTitle: 'Responsable HACCP',
};

function announceSettingsChange(settings: AppSettings): void {
  window.dispatchEvent(
    new CustomEvent(SETTINGS_CHANGED_EVENT, {
      detail: { data: settings, timestamp: new Date().toISOString() },
    }),
  );
}

/** The stored company name over the defaults; the defaults when it cannot be read. */
async function readSettings(): Promise<AppSettings> {
  try {
    const stored = await haccpStorage.getSettings();
    const companyName = typeof stored?.companyName === 'string' ? stored.companyName : '';
    return { ...DEFAULT_SETTINGS, companyName, establishment: companyName };
  } catch (error) {
    console.error('useSettings', error);
    return { ...DEFAULT_SETTINGS };
  }
}

/**
 * The business's settings for a view: only the company name is stored, the
 * rest comes from the defaults. Loads when the view opens and again on every
 * "haccp-settings-changed" while it stays open.
 */
export function useSettings() {
  const [settings, setSettings] = useState<AppSettings>(DEFAULT_SETTINGS);
  const [isLoaded, setIsLoaded] = useState(false);
  const [lastUpdate, setLastUpdate] = useState<Date | null>(null);
  // The merge base of updateSettings, current even between two renders.
  const current = useRef<AppSettings>(DEFAULT_SETTINGS);

  const apply = useCallback((next: AppSettings) => {
    current.current = next;
    setSettings(next);
    setLastUpdate(new Date());
  }, []);

  const loadSettings = useCallback(async (): Promise<AppSettings> => {
    const next = await readSettings();
    apply(next);
    setIsLoaded(true);
    return next;
  }, [apply]);

  const reloadSettings = useCallback(async () => {
    setIsLoaded(false);
    return loadSettings();
  }, [loadSettings]);

  const updateSettings = useCallback(
    async (changes: Partial<AppSettings>): Promise<AppSettings> => {
      const merged = { ...current.current, ...changes };
      if (merged.companyName) await haccpStorage.saveSettings({ companyName: merged.companyName });
      apply(merged);
      announceSettingsChange(merged);
      return merged;
    },
    [apply],
  );

  const resetSettings = useCallback(async (): Promise<AppSettings> => {
    const defaults = { ...DEFAULT_SETTINGS };
    await haccpStorage.saveSettings({ companyName: '' });
    apply(defaults);
    announceSettingsChange(defaults);
    return defaults;
  }, [apply]);

  useEffect(() => {
    let open = true;
    const onChange = () => {
      void readSettings().then((next) => {
        if (!open) return;
        apply(next);
        setIsLoaded(true);
      });
    };
    onChange();
    window.addEventListener(SETTINGS_CHANGED_EVENT, onChange);
    return () => {
      open = false;
      window.removeEventListener(SETTINGS_CHANGED_EVENT, onChange);
    };
  }, [apply]);

  return {
    settings,
    isLoaded,
    lastUpdate,
    loadSettings,
    reloadSettings,
    updateSettings,
    resetSettings,
  };
}
