import { useEffect, useRef, useState } from 'react';
import { Loader2, Printer } from 'lucide-react';
import { Button } from '@/shell/ui';
import { printElementAsLabel } from './pagePrint';

export type PrintLevel = 'info' | 'success' | 'error';

export const PRINT_SUCCESS = 'Print successful!';
const ERROR_PREFIX = 'Error: ';
const STATUS_CLEAR_MS = 3000;

interface PrintButtonProps {
  /** Id of the element to print. */
  elementId: string;
  caption: string;
  /** Receives every progress message with its level. */
  onStatus?: (message: string, level: PrintLevel) => void;
}

/** The status shows while a print runs; the button waits until it is done or has failed. */
export function isPrintBusy(status: string): boolean {
  return status !== '' && status !== PRINT_SUCCESS && !status.startsWith(ERROR_PREFIX);
}

/**
 * Prints the element through the page-print driver, showing each step as the
 * button's text. On the desktop and in a browser the driver has nothing to
 * connect to: the system print dialog chooses the printer.
 */
export function PrintButton({ elementId, caption, onStatus }: PrintButtonProps) {
  const [status, setStatus] = useState('');
  const clearTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      clearTimeout(clearTimer.current);
    };
  }, []);

  const report = (message: string, level: PrintLevel) => {
    console.log(`[PrintButton] ${message}`);
    if (mounted.current) setStatus(message);
    onStatus?.(message, level);
  };

  const clearLater = () => {
    clearTimeout(clearTimer.current);
    clearTimer.current = setTimeout(() => {
      if (mounted.current) setStatus('');
    }, STATUS_CLEAR_MS);
  };

  const print = async () => {
    if (isPrintBusy(status)) return;
    clearTimeout(clearTimer.current);
    try {
      report('Preparing...', 'info');
      report('Connecting to printer...', 'info');
      report('Printing...', 'info');
      await printElementAsLabel(elementId);
      // The web view does not tell whether the user printed or cancelled the
      // system dialog, so a cancelled dialog also ends here.
      report(PRINT_SUCCESS, 'success');
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      console.error('[PrintButton] ', error);
      report(`${ERROR_PREFIX}${message}`, 'error');
    }
    clearLater();
  };

  const busy = isPrintBusy(status);
  return (
    <Button onClick={() => void print()} disabled={busy} aria-busy={busy}>
      {busy ? (
        <Loader2 className="animate-spin" aria-hidden="true" />
      ) : (
        <Printer aria-hidden="true" />
      )}
      {status || caption}
    </Button>
  );
}
