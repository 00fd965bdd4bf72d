import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import type { AppDriver, StoredRecord } from './driver';
import { expectStored } from './expect-stored';

/** A real JPEG, as a phone's gallery would hand it over. */
export const GALLERY_PHOTO = path.resolve('e2e/fixtures/delivery-label.jpg');

export const LOT = 'LOT-FRITES-42';
export const PRODUCT = 'Frites fraîches';
export const DELIVERY = 'BL-4217';
export const SUPPLIER = 'Boucherie du Centre';

/** The one product line of the delivery, as stored. */
export async function storedLine(app: AppDriver): Promise<StoredRecord> {
  const reception = expectStored(await app.records('receptions'), 'deliveryNumber', DELIVERY, {});
  const lines = reception.products as StoredRecord[];
  assert.equal(lines.length, 1);
  return lines[0];
}

/** A delivery of 4 cartons of 25 fries portions with a photo from the gallery, stored with its file. */
export async function receptionWithGalleryPhoto(app: AppDriver): Promise<void> {
  await app.openSection('📦 Réception', 'Gestion des Réceptions');
  await app.choose('Fournisseur *', 'supp-1');
  await app.fill('N° de livraison *', DELIVERY);
  await app.fill('Nom du produit *', PRODUCT);
  await app.choose('Catégorie *', 'legumes');
  await app.fill('N° de lot *', LOT);
  await app.fill('DLC', '2099-12-31');
  await app.fill('Température (°C) *', '3');
  await app.fill('Quantité *', '4');
  await app.choose('Type de contenant *', 'carton');
  await app.choose('Unité de mesure *', 'pieces');
  await app.fill('Quantité par contenant (optionnel)', '25');
  await app.expectText('= 100 pieces au total');

  await app.click('Prendre une photo');
  await app.expectText('Choisir depuis la galerie', { dialog: `Prendre une photo - ${PRODUCT}` });
  await app.chooseFile('Photo depuis la galerie', GALLERY_PHOTO);
  await app.expectText(
    `Photo ajoutée au produit "${PRODUCT}" ! Mode: Standard. Stockée comme fichier. Total photos: 1`,
  );
  await app.picture('reception-photo-added');
  await app.click('Ajouter le produit (1 photo)');
  await app.expectText(`(Total: 100 pieces)`);
  await app.click('💾 Enregistrer la réception complète');
  await app.expectText('📸 1 photo(s)');
  await app.expectText('Historique (1)');
  await app.expectText(DELIVERY);

  const reception = expectStored(await app.records('receptions'), 'deliveryNumber', DELIVERY, {
    supplierId: 'supp-1',
    supplierName: SUPPLIER,
    status: 'conforme',
  });
  const [line] = reception.products as StoredRecord[];
  const picked = Object.fromEntries(
    ['name', 'lotNumber', 'dlc', 'quantity', 'totalPieces', 'remainingPieces'].map((k) => [
      k,
      line[k],
    ]),
  );
  assert.deepEqual(picked, {
    name: PRODUCT,
    lotNumber: LOT,
    dlc: '2099-12-31',
    quantity: 4,
    totalPieces: 100,
    remainingPieces: 100,
  });
  const photos = line.photos as string[];
  assert.equal(photos.length, 1);
  assert.match(photos[0], /^haccp_photos\/\d+\.jpeg$/);
  const file = path.join(app.dataDir, photos[0]);
  assert.ok(existsSync(file), `${file} is written`);
  assert.deepEqual([...readFileSync(file).subarray(0, 3)], [0xff, 0xd8, 0xff]);
  await app.picture('reception-history');
}

/** Five portions of the delivered lot go into a finished product: the lot holds 95. */
export async function productionFromTheLot(app: AppDriver): Promise<void> {
  await app.openSection('🏭 Production', 'Quel produit fabriquez-vous ?');
  await app.fill('Nom du produit fini *', 'Frites cuites');
  await app.fill('Numéro de lot PF *', 'FC-1');
  await app.click('Suivant : Ingrédients');
  await app.click('Ajouter un premier ingrédient');
  const search = { dialog: 'Rechercher un ingrédient' };
  await app.fill('Rechercher un ingrédient', 'frites-42', search);
  await app.pick(`Lot: ${LOT}`, search);
  const amount = { dialog: PRODUCT };
  await app.click('5', amount);
  await app.expectText('Restant après usage : 95 pièces', amount);
  await app.click('Ajouter et valider les ingrédients', amount);
  await app.click('Suivant : Finition');
  await app.fill('DLC Interne *', '2099-01-02');
  await app.fill('Opérateur *', 'Léa');
  await app.click('Récapitulatif');
  await app.expectText('02/01/2099');
  await app.picture('production-summary');
  await app.click('Valider la production');
  await app.expectText('Production enregistrée !');

  const production = expectStored(
    await app.records('production_records'),
    'finishedProductName',
    'Frites cuites',
    { internalDlc: '2099-01-02', operator: 'Léa' },
  );
  const used = production.rawMaterials as StoredRecord[];
  assert.deepEqual(
    used.map((m) => [m.lotNumber, m.quantityUsed]),
    [[LOT, 5]],
  );
  assert.equal((await storedLine(app)).remainingPieces, 95);
  await app.picture('production-saved');
}

/** Three portions of the lot leave for the kitchen: the lot holds 92. */
export async function exitOfTheLot(app: AppDriver): Promise<void> {
  await app.openSection('📤 Sorties', 'Quel produit sort ?');
  await app.fill('Numéro de lot ou nom du produit', 'frites-42');
  await app.pick(`Lot : ${LOT} • Stock : 95 pièces`);
  await app.fill('Quantité', '3');
  await app.click('Continuer');
  await app.pick('Service / Cuisine');
  await app.fill('Votre nom (opérateur) *', 'Marc');
  await app.click('Valider la sortie');
  await app.expectText('Sortie enregistrée !');
  await app.expectText(`3 pieces de ${PRODUCT}`);

  expectStored(await app.records('sales_records'), 'lotNumber', LOT, {
    quantity: 3,
    customerName: 'Service / Cuisine',
    observations: 'Opérateur: Marc',
  });
  assert.equal((await storedLine(app)).remainingPieces, 92);
  await app.picture('exits-saved');
}

/** The lot's search shows its reception, the production it went into and its exit. */
export async function traceOfTheLot(app: AppDriver): Promise<void> {
  await app.openSection('🔍 Traçabilité', 'Rechercher un lot');
  await app.fill('Recherche', LOT.toLowerCase());
  await app.click('Rechercher');
  await app.expectText(`Traçabilité ${SUPPLIER} - Réception`);
  await app.expectText('(Utilisé: 8 pièces)');
  await app.expectText('Utilisé dans 1 production');
  await app.expectText('1 lot produit');
  await app.expectText('FC-1');
  await app.expectText('Marc');
  await app.picture('traceability-result');
}

/** The goods chain, in order, on one data folder: each step draws on the one before. */
export const GOODS_FLOWS: readonly [string, (app: AppDriver) => Promise<void>][] = [
  ['a reception with a photo from the gallery', receptionWithGalleryPhoto],
  ["a production from the reception's lot", productionFromTheLot],
  ['an exit of the lot', exitOfTheLot],
  ['the traceability of the lot', traceOfTheLot],
];
