// One round of the crash harness, run in the window through the smoke-test
// hook. The harness puts `const plan = {...};` in front of this body.
// 1. Checks what the previous rounds had acknowledged: each record must be
//    found through the storage facade with the same fields; reports the
//    reception draft found in localStorage. Sends "verify {...}".
// 2. Then saves continuously through the facade (readings, oil checks,
//    cleanings, coolings with their update, receptions with a photo file) and
//    keeps the reception draft changing; every save whose promise resolved is
//    sent as "ack KIND {record}", every draft write as "draft COUNTER MS".
const smoke = window.__OSTREL_SMOKE__;
const emit = (line) => smoke.emit(line);

// JSON with sorted keys, so the harness can compare records as text.
const canonical = (value) => {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value && typeof value === 'object') {
    return `{${Object.keys(value)
      .sort()
      .filter((key) => value[key] !== undefined)
      .map((key) => `${JSON.stringify(key)}:${canonical(value[key])}`)
      .join(',')}}`;
  }
  return JSON.stringify(value);
};

// Fields the cooling update sets: an acknowledged first save still matches
// when an unacknowledged update has landed over it.
const COOLING_UPDATE_FIELDS = ['endTime', 'endTemp', 'duration', 'status', 'correctiveActions'];
const withoutUpdate = (record) => {
  const copy = { ...record };
  for (const field of COOLING_UPDATE_FIELDS) delete copy[field];
  return copy;
};

// Photo bytes the harness can recompute: a JPEG start, then a 32-bit LCG.
const photoBytes = (seed, size) => {
  const bytes = new Uint8Array(size);
  bytes.set([0xff, 0xd8, 0xff, 0xe0]);
  let x = seed >>> 0;
  for (let i = 4; i < size; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = (x >>> 16) & 0xff;
  }
  return bytes;
};
const base64 = (bytes) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
};

const withTimeout = (promise, ms, what) =>
  Promise.race([
    promise,
    new Promise((_, reject) =>
      setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms),
    ),
  ]);

const verify = async () => {
  const storage = smoke.storage;
  if (!storage) return { open: false, error: 'the page did not expose its storage' };
  try {
    await withTimeout(storage.initializationPromise, 30000, 'initialisation');
  } catch (error) {
    return { open: false, error: String(error) };
  }
  if (!storage.useBrowserStore) return { open: false, error: 'not on the browser record store' };
  let lists;
  try {
    lists = await withTimeout(
      Promise.all([
        storage.getTemperatureRecords(),
        storage.getOilRecords(),
        storage.getCleaningRecords(),
        storage.getCoolingRecords(),
        storage.getReceptionRecords(),
      ]),
      30000,
      'reading the records',
    );
  } catch (error) {
    return { open: false, error: String(error) };
  }
  const found = new Map();
  for (const list of lists) for (const record of list) found.set(record.id, record);
  const missing = [];
  const changed = [];
  for (const [id, expected] of Object.entries(plan.expected)) {
    const record = found.get(id);
    if (!record) {
      missing.push(id);
      continue;
    }
    const same = expected.partial
      ? canonical(withoutUpdate(record)) === canonical(withoutUpdate(JSON.parse(expected.json)))
      : canonical(record) === expected.json;
    if (!same) changed.push({ id, expected: expected.json, found: canonical(record) });
  }
  let draft = null;
  try {
    const stored = JSON.parse(localStorage.getItem('haccp_reception_draft') ?? 'null');
    if (stored) draft = { counter: stored.counter ?? null, timestamp: stored.timestamp ?? null };
  } catch {
    draft = { counter: null, timestamp: null };
  }
  return {
    open: true,
    stored: found.size,
    missing,
    changed: changed.slice(0, 5),
    changedCount: changed.length,
    draft,
  };
};

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const OPERATOR = 'Banc fiabilité';

const saveLoop = async () => {
  const storage = smoke.storage;
  let photoSeed = plan.photoSeed;
  for (let n = 0; ; n++) {
    const tag = `tour ${plan.round} n°${n}`;
    try {
      switch (n % 5) {
        case 0: {
          const record = await storage.saveTemperatureRecord({
            equipmentId: 'equip-1',
            equipmentName: 'Chambre froide',
            temperature: Math.round((1 + Math.random() * 3) * 10) / 10,
            status: 'ok',
            operator: OPERATOR,
            correctiveActions: [],
            observations: tag,
          });
          await emit(`ack temperature ${canonical(record)}`);
          break;
        }
        case 1: {
          const record = await storage.saveOilRecord({
            fryerId: 'fryer-1',
            fryerName: 'Friteuse A',
            method: 'testeur',
            tpm: 12 + (n % 10),
            status: 'ok',
            actionTaken: 'none',
            operator: OPERATOR,
            observations: tag,
          });
          await emit(`ack oil ${canonical(record)}`);
          break;
        }
        case 2: {
          const record = await storage.saveCleaningRecord({
            taskId: 'task-1',
            taskName: 'Plan de travail',
            operator: OPERATOR,
            observations: tag,
          });
          await emit(`ack cleaning ${canonical(record)}`);
          break;
        }
        case 3: {
          const saved = await storage.saveCoolingRecord({
            productName: 'Sauce bolognaise',
            coolingType: 'cellule',
            startTemp: 65,
            status: 'in-progress',
            operator: OPERATOR,
            observations: tag,
            correctiveActions: [],
          });
          await emit(`ack cooling ${canonical(saved)}`);
          const end = new Date(Date.parse(saved.startTime) + 95 * 60000).toISOString();
          const updated = await storage.updateCoolingRecord(saved.id, {
            endTime: end,
            endTemp: 8,
            status: 'completed',
          });
          await emit(`ack cooling-update ${canonical(updated)}`);
          break;
        }
        default: {
          photoSeed = (photoSeed + 7919) >>> 0;
          const size = 8192 + (photoSeed % 57344);
          const reference = await smoke.storePhotoFile(
            `data:image/jpeg;base64,${base64(photoBytes(photoSeed, size))}`,
          );
          if (reference.startsWith('haccp_photos/')) {
            await emit(`photo ${reference} ${photoSeed} ${size}`);
          } else {
            await emit('photo-inline');
          }
          const record = await storage.saveReceptionRecord({
            supplierId: 'supp-1',
            supplierName: 'Boucherie du Centre',
            deliveryNumber: `BL-${plan.round}-${n}`,
            status: 'conforme',
            observations: tag,
            products: [
              {
                id: `${Date.now()}`,
                name: 'Poulet',
                lotNumber: `LOT-${plan.round}-${n}`,
                quantity: 5,
                photos: [reference],
              },
            ],
          });
          await emit(`ack reception ${canonical(record)}`);
        }
      }
    } catch (error) {
      await emit(`save-error ${String(error).replace(/\s+/g, ' ')}`);
    }
    await pause(plan.pauseMs);
  }
};

const draftLoop = async () => {
  for (let counter = plan.draftStart; ; counter++) {
    const timestamp = Date.now();
    localStorage.setItem(
      'haccp_reception_draft',
      JSON.stringify({
        newReception: {
          supplierId: 'supp-1',
          deliveryNumber: `BL-BROUILLON-${counter}`,
          products: [],
        },
        newProduct: { name: 'Poulet', lotNumber: `LOT-B-${counter}`, photos: [], allergens: [] },
        labelMode: false,
        editingReceptionId: null,
        timestamp,
        counter,
      }),
    );
    await emit(`draft ${counter} ${timestamp}`);
    await pause(100);
  }
};

const result = await verify();
await emit(`verify ${JSON.stringify(result)}`);
if (result.open && !plan.verifyOnly) {
  void saveLoop();
  void draftLoop();
}
return result.open ? 'saving' : 'not open';
