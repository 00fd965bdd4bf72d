import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import { DEFAULT_SETTINGS, SETTINGS_CHANGED_EVENT, useSettings } from './useSettings';

vi.mock('@/storage', () => ({
  haccpStorage: { getSettings: vi.fn(), saveSettings: vi.fn() },
}));

const getSettings = vi.mocked(haccpStorage.getSettings);
const saveSettings = vi.mocked(haccpStorage.saveSettings);

describe('useSettings', () => {
  beforeEach(() => {
    getSettings.mockResolvedValue({ companyName: 'Friterie du Port' });
    saveSettings.mockResolvedValue(undefined);
  });
  afterEach(() => {
    cleanup();
    vi.resetAllMocks();
  });

  it('builds the record from the stored name and reloads on the change event', async () => {
    const { result } = renderHook(() => useSettings());
    await waitFor(() => expect(result.current.isLoaded).toBe(true));
    expect(result.current.settings).toEqual({
      ...DEFAULT_SETTINGS,
      companyName: 'Friterie du Port',
      establishment: 'Friterie du Port',
    });

    getSettings.mockResolvedValue({ companyName: 'Snack Gare' });
    act(() => void window.dispatchEvent(new Event(SETTINGS_CHANGED_EVENT)));
    await waitFor(() => expect(result.current.settings.companyName).toBe('Snack Gare'));
  });

  it('falls back to the defaults when the settings cannot be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    getSettings.mockRejectedValue(new Error('closed'));
    const { result } = renderHook(() => useSettings());
    await waitFor(() => expect(result.current.isLoaded).toBe(true));
    expect(result.current.settings).toEqual(DEFAULT_SETTINGS);
    expect(result.current.lastUpdate).toBeInstanceOf(Date);
  });

  it.each([
    ['an empty name: announced, not saved', '', 0],
    ['a name: saved and announced', 'Chez Lou', 1],
  ])('updates with %s', async (_case, companyName, saves) => {
    const { result } = renderHook(() => useSettings());
    await waitFor(() => expect(result.current.isLoaded).toBe(true));
    const heard = vi.fn();
    window.addEventListener(SETTINGS_CHANGED_EVENT, heard);
    let merged;
    await act(async () => {
      merged = await result.current.updateSettings({ companyName, phone: '0102' });
    });
    window.removeEventListener(SETTINGS_CHANGED_EVENT, heard);
    expect(merged).toMatchObject({
      companyName,
      phone: '0102',
      responsibleTitle: 'Responsable HACCP',
    });
    expect(heard).toHaveBeenCalledTimes(1);
    expect(saveSettings).toHaveBeenCalledTimes(saves);
    if (saves) expect(saveSettings).toHaveBeenCalledWith({ companyName });
  });
});
