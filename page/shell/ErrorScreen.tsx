/** Shown instead of the application when the storage cannot start; the user restarts. */
export function ErrorScreen({ message }: { message: string }) {
  return (
    <div className="flex min-h-screen items-center justify-center bg-slate-50 p-6">
      <div
        role="alert"
        className="w-full max-w-lg rounded-xl border border-red-200 bg-white p-6 text-center shadow-sm"
      >
        <h1 className="mb-2 text-2xl font-bold text-red-700">Erreur Critique</h1>
        <p className="mb-4 text-slate-700">Impossible d'initialiser la base de données.</p>
        <div className="mb-4 rounded-md border border-red-100 bg-red-50 p-3 text-left">
          <p className="mb-1 text-sm font-semibold text-red-800">Message d'erreur :</p>
          <p className="text-sm break-words text-red-700">{message}</p>
        </div>
        <p className="text-sm text-slate-600">
          Veuillez redémarrer l'application ou contacter le support.
        </p>
      </div>
    </div>
  );
}
