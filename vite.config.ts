import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const pageDir = fileURLToPath(new URL('./page', import.meta.url));

// The page document lives in assets/; its scripts in page/. The build output
// becomes the host's asset table (see host/CMakeLists.txt).
export default defineConfig({
  root: fileURLToPath(new URL('./assets', import.meta.url)),
  publicDir: 'public',
  base: '/',
  plugins: [react(), tailwindcss()],
  resolve: {
    alias: [
      { find: '@', replacement: pageDir },
      // The document's "../page/main.tsx" lies outside the served root: the dev server gets "/page/…".
      { find: /^\/page\//, replacement: `${pageDir}/` },
    ],
  },
  build: {
    outDir: fileURLToPath(new URL('./build/page', import.meta.url)),
    emptyOutDir: true,
    assetsDir: 'assets',
    chunkSizeWarningLimit: 2048,
  },
  server: { fs: { allow: ['..'] } },
});
