import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ReminderSetting } from './ReminderSetting';

const storage = vi.hoisted(() => ({
  getTodoReminderEnabled: vi.fn(),
  saveTodoReminderEnabled: vi.fn(),
}));
vi.mock('@/storage', () => ({ haccpStorage: storage }));

const reminderSwitch = () =>
  screen.getByRole('switch', { name: 'Rappel du matin : notifier les contrôles à faire' });

describe('ReminderSetting', () => {
  afterEach(cleanup);

  it('shows the stored choice and stores each change, going back when it fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    storage.getTodoReminderEnabled.mockResolvedValue(false);
    storage.saveTodoReminderEnabled.mockResolvedValueOnce(undefined);
    render(<ReminderSetting />);
    await waitFor(() => expect(reminderSwitch()).not.toBeDisabled());
    expect(reminderSwitch()).not.toBeChecked();

    fireEvent.click(reminderSwitch());
    expect(storage.saveTodoReminderEnabled).toHaveBeenLastCalledWith(true);
    await waitFor(() => expect(reminderSwitch()).toBeChecked());

    storage.saveTodoReminderEnabled.mockRejectedValueOnce(new Error('store closed'));
    fireEvent.click(reminderSwitch());
    expect(storage.saveTodoReminderEnabled).toHaveBeenLastCalledWith(false);
    await waitFor(() => expect(reminderSwitch()).toBeChecked());
  });
});
