import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import '@/storage/haccpStorage';
import { App } from './shell/App';
import { COMPANIONS, SECTIONS } from './sectionRegistry';
import { exposeToSmokeScripts } from './smokeHooks';

exposeToSmokeScripts();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App sections={SECTIONS} companions={COMPANIONS} />
    </StrictMode>,
  );
}
