// A host for the storage tests whose SQL service is real SQLite (better-sqlite3),
// answering the bridge commands with the host's shapes. Arguments and results
// go through JSON as on the real bridge.
import Database from 'better-sqlite3';
import path from 'node:path';
import type { HostBridge } from './hostBridge';

export interface SqliteTestHost extends HostBridge {
  /** every command, in call order */
  commands: string[];
  /** the SQLite file the page's connection string points at */
  file: string;
  /** makes the next calls of `command` whose query starts with `queryStart` fail */
  failQuery(queryStart: string, message: string): void;
  close(): void;
}

export function sqliteTestHost(dataDir: string): SqliteTestHost {
  const connections = new Map<string, Database.Database>();
  const failures: [string, string][] = [];
  const commands: string[] = [];

  const connection = (db: unknown) => {
    const conn = connections.get(String(db));
    if (!conn) throw new Error(`connection ${String(db)} not loaded`);
    return conn;
  };

  const handle = (command: string, args: Record<string, unknown>): unknown => {
    switch (command) {
      case 'plugin:path|resolve_directory':
        return dataDir;
      case 'plugin:path|join':
        return path.join(...(args.paths as string[]));
      case 'plugin:sql|load': {
        const db = String(args.db);
        if (!connections.has(db)) {
          const conn = new Database(db.slice('sqlite:'.length));
          conn.pragma('foreign_keys = ON');
          conn.pragma('synchronous = OFF'); // test speed only; durability is not under test
          connections.set(db, conn);
        }
        return db;
      }
      case 'plugin:sql|execute': {
        const query = String(args.query);
        const failure = failures.find(([start]) => query.startsWith(start));
        if (failure) throw new Error(failure[1]);
        const info = connection(args.db)
          .prepare(query)
          .run(...(args.values as unknown[]));
        return [info.changes, Number(info.lastInsertRowid)];
      }
      case 'plugin:sql|select':
        return connection(args.db)
          .prepare(String(args.query))
          .all(...(args.values as unknown[]));
      case 'plugin:sql|close':
        connections.get(String(args.db))?.close();
        connections.delete(String(args.db));
        return null;
      default:
        throw new Error(`unknown command ${command}`);
    }
  };

  return {
    commands,
    file: path.join(dataDir, 'haccp.db'),
    isDesktopHost: () => true,
    invoke: async <T>(command: string, args: Record<string, unknown> = {}): Promise<T> => {
      commands.push(command);
      const result = handle(command, JSON.parse(JSON.stringify(args)));
      return JSON.parse(JSON.stringify(result ?? null)) as T;
    },
    failQuery: (queryStart, message) => failures.push([queryStart, message]),
    close: () => {
      for (const conn of connections.values()) conn.close();
      connections.clear();
    },
  };
}
