import { StartupScreen } from './StartupScreen';

// Placeholder frame until the storage facade and the shell land.
export function App() {
  return <StartupScreen />;
}
