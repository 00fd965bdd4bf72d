import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

export default tseslint.config(
  { ignores: ['build/**', 'node_modules/**', 'test-results/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  // Floors: storage <- shell <- views. The shell and the storage never import a view.
  {
    files: ['page/shell/**/*.{ts,tsx}', 'page/storage/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: [
                '@/controls/*',
                '@/goods/*',
                '@/oversight/*',
                '@/sectionRegistry',
                '../controls/*',
                '../goods/*',
                '../oversight/*',
                '../sectionRegistry',
              ],
              message:
                'The shell and the storage never import a view: register views in page/sectionRegistry.tsx.',
            },
          ],
        },
      ],
    },
  },
  {
    files: ['page/storage/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: [
                '@/shell/*',
                '../shell/*',
                '@/controls/*',
                '@/goods/*',
                '@/oversight/*',
                '@/sectionRegistry',
              ],
              message: 'The storage is the lowest floor: it imports no shell or view module.',
            },
          ],
        },
      ],
    },
  },
);
