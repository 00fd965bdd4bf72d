import type { ReactNode } from 'react';
import { cn } from './cn';

/**
 * A name as lists show it: wrapped anywhere (a long word never widens its
 * column or card), cut after two lines, the whole text on hover.
 */
export function ClampedText({
  text,
  children,
  className,
}: {
  /** The full text, shown on hover. */
  text: string;
  /** What to show, when it is more than the text (an emoji before it). */
  children?: ReactNode;
  className?: string;
}) {
  return (
    <span className={cn('line-clamp-2 [overflow-wrap:anywhere]', className)} title={text}>
      {children ?? text}
    </span>
  );
}
