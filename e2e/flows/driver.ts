/**
 * The steps a flow takes, whatever drives the page: Playwright in Chromium
 * (e2e/flows/playwright-driver.ts) or WebDriver in the desktop window
 * (e2e-window/webdriver-driver.ts). Names are what the user reads: a button's
 * name, a field's label, a dialog's title.
 */
export interface Scope {
  /** Inside the open dialog titled so. */
  dialog?: string;
  /** Inside the list item or table row holding this text. */
  item?: string;
}

export type StoredRecord = Record<string, unknown>;

export interface Download {
  name: string;
  bytes: Buffer;
  /** The texts of the native boxes answered on the way, in order. */
  boxes: string[];
}

/** One answer per native box expected: true is OK, false is Cancel (a message is closed). */
export type Answers = readonly boolean[];

export interface AppDriver {
  /** Opens a section through the menu and waits for its heading. */
  openSection(menuLabel: string, heading: string): Promise<void>;
  click(button: string, scope?: Scope): Promise<void>;
  /** Clicks the button whose text holds `text` (a choice in a list or a card). */
  pick(text: string, scope?: Scope): Promise<void>;
  /** Shows the tab of this name. */
  openTab(tab: string): Promise<void>;
  /**
   * Replaces the field's content by typing `value` ('' empties it). A date field
   * takes its day as YYYY-MM-DD and is typed in the order it shows.
   */
  fill(label: string, value: string, scope?: Scope): Promise<void>;
  /** Picks the option with this value in the select labelled so. */
  choose(label: string, value: string): Promise<void>;
  tick(label: string, scope?: Scope): Promise<void>;
  /** Waits until the text shows (inside the scope). */
  expectText(text: string, scope?: Scope): Promise<void>;
  /** Waits until the text is no longer shown. */
  expectNoText(text: string): Promise<void>;
  /** The field's current value. */
  valueOf(label: string): Promise<string>;
  /**
   * Clicks the button, answers the native boxes it raises (`answers`, in order)
   * and returns the file it downloads.
   */
  download(button: string, answers?: Answers): Promise<Download>;
  /** Gives the file at `file` to the file field labelled so, as the system's file chooser does. */
  chooseFile(label: string, file: string): Promise<void>;
  /** Waits for the native boxes raised now, answers them in order and returns their texts. */
  answerBoxes(answers: Answers): Promise<string[]>;
  /** Accepts the native confirmation the click raises and returns its text. */
  confirm(button: string, scope?: Scope): Promise<string>;
  /** Every record of a store of the page's record store, read in the page. */
  records(store: string): Promise<StoredRecord[]>;
  /** The data folder the app was started on (its photo folder lies inside). */
  readonly dataDir: string;
  /** A screenshot of the window as `name`. */
  picture(name: string): Promise<void>;
}

/**
 * Reads a store of the record store `haccp_database` straight from IndexedDB
 * (never through the page's own code). An async function's source, run in the page.
 */
export const READ_STORE_SOURCE = `async (store) => {
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('haccp_database');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  try {
    const request = db.transaction(store).objectStore(store).getAll();
    return await new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  } finally {
    db.close();
  }
}`;
