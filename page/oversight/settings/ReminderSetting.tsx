import { useEffect, useState } from 'react';
import { BellRing } from 'lucide-react';
import { haccpStorage } from '@/storage';
import { toast } from '@/shell/toast';
import {
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Label,
  Switch,
} from '@/shell/ui';

const SWITCH_ID = 'settings-todo-reminder';

/** The switch of the to-do reminder; stored at once on each change. */
export function ReminderSetting() {
  const [enabled, setEnabled] = useState<boolean | null>(null);

  useEffect(() => {
    let open = true;
    haccpStorage.getTodoReminderEnabled().then(
      (value) => open && setEnabled(value),
      (error: unknown) => {
        console.error('AdminPanel', error);
        if (open) setEnabled(true);
      },
    );
    return () => {
      open = false;
    };
  }, []);

  const change = async (next: boolean) => {
    const before = enabled;
    setEnabled(next);
    try {
      await haccpStorage.saveTodoReminderEnabled(next);
    } catch (error) {
      console.error('AdminPanel', error);
      setEnabled(before);
      toast({
        title: '❌ Erreur',
        description: "Le réglage du rappel n'a pas pu être enregistré.",
        variant: 'destructive',
      });
    }
  };

  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <BellRing className="size-5 text-blue-600" aria-hidden="true" />
          Rappels
        </CardTitle>
        <CardDescription>Notifications du poste de travail</CardDescription>
      </CardHeader>
      <CardContent>
        <div className="flex items-start gap-3">
          <Switch
            id={SWITCH_ID}
            checked={enabled ?? true}
            disabled={enabled === null}
            onCheckedChange={(next) => void change(next)}
          />
          <div className="flex flex-col gap-1">
            <Label htmlFor={SWITCH_ID}>Rappel du matin : notifier les contrôles à faire</Label>
            <p className="text-sm text-slate-500">
              À l&apos;ouverture et à midi, une notification indique ce qui reste à faire
              aujourd&apos;hui (au plus une fois par demi-journée).
            </p>
          </div>
        </div>
      </CardContent>
    </Card>
  );
}
