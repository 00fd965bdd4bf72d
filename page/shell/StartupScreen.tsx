/** The start-up screen; the same markup is already in index.html before scripts run. */
export function StartupScreen() {
  return (
    <div className="boot" role="status" aria-live="polite">
      <h1>Ostrel Ver 3.0.3</h1>
      <div className="boot-ring" aria-hidden="true"></div>
      <p>Initialisation de la base de données...</p>
      <small>Veuillez patienter, cela peut prendre un instant.</small>
    </div>
  );
}
