/** Each section as the menu names it, with a heading its view shows once loaded. */
export const SECTIONS: readonly { menu: string; heading: string; picture: string }[] = [
  { menu: '🏠 Tableau de bord', heading: 'Tableau de Bord HACCP', picture: 'dashboard' },
  { menu: '🌡️ Températures', heading: 'Nouveau Contrôle de Température', picture: 'equipment' },
  { menu: '🛢️ Huile', heading: 'Nouveau Contrôle Huile', picture: 'oil' },
  {
    menu: '❄️ Refroidissement',
    heading: 'Démarrer un Nouveau Refroidissement',
    picture: 'cooling',
  },
  { menu: '🔥 Cuisson', heading: 'Contrôles de Cuisson', picture: 'cooking' },
  {
    menu: '🎯 Calibration Sondes',
    heading: 'Enregistrer une Nouvelle Calibration',
    picture: 'thermometer',
  },
  { menu: '🧽 Nettoyage', heading: 'Planning de Nettoyage', picture: 'cleaning' },
  { menu: '⚠️ Dangers', heading: 'Analyse des Dangers', picture: 'hazards' },
  { menu: '📊 Rapports', heading: 'Génération de Rapports', picture: 'reports' },
  { menu: '📦 Réception', heading: 'Gestion des Réceptions', picture: 'reception' },
  { menu: '🏭 Production', heading: 'Quel produit fabriquez-vous ?', picture: 'production' },
  { menu: '📤 Sorties', heading: 'Quel produit sort ?', picture: 'exits' },
  { menu: '🔍 Traçabilité', heading: 'Rechercher un lot', picture: 'traceability' },
  { menu: '⚙️ Administration', heading: 'Administration', picture: 'admin' },
];
