import assert from 'node:assert/strict';
import type { StoredRecord } from './driver';

/** The one stored record whose `key` is `value`, with at least the fields of `expected`. */
export function expectStored(
  records: StoredRecord[],
  key: string,
  value: unknown,
  expected: StoredRecord,
): StoredRecord {
  const found = records.filter((record) => record[key] === value);
  assert.equal(found.length, 1, `one record with ${key} = ${JSON.stringify(value)}`);
  const [record] = found;
  const picked = Object.fromEntries(Object.keys(expected).map((field) => [field, record[field]]));
  assert.deepEqual(picked, expected);
  return record;
}
