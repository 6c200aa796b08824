import js from '@eslint/js';
import boundaries from 'eslint-plugin-boundaries';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

/**
 * Top-level folders that are not features. Every other top-level folder is a
 * feature (bots/, conversations/, and whichever joins next), so a new feature is
 * held to the import rule without touching this file.
 */
const NOT_FEATURES = 'app|core|test|build|styles|static|brand|dist|node_modules';
const FEATURE = `!(${NOT_FEATURES})`;
/**
 * Subfolders of a feature that hold what its parts share (conversations/recipients)
 * rather than a part of their own. Every other subfolder of a feature is a part.
 */
const SHARED_IN_FEATURE = 'recipients';

const sameFeature = { feature: '{{ from.element.captured.feature }}' };

/**
 * Which folder may import which: app/ anything; core/ only core/; a feature core/
 * and itself; a part of a feature core/, its feature's shared files and itself,
 * never a sibling part. Test helpers in test/ are for test files and for each other.
 */
const importBoundaries = {
  files: ['**/*.{ts,tsx}'],
  plugins: { boundaries },
  settings: {
    'boundaries/root-path': import.meta.dirname,
    'import/resolver': { node: { extensions: ['.ts', '.tsx', '.js', '.mjs'] } },
    'boundaries/elements': [
      { type: 'app', pattern: 'app', partialMatch: false },
      { type: 'core', pattern: 'core', partialMatch: false },
      { type: 'test', pattern: 'test', partialMatch: false },
      { type: 'build', pattern: 'build', partialMatch: false },
      {
        type: 'part',
        pattern: `${FEATURE}/!(${SHARED_IN_FEATURE})`,
        capture: ['feature', 'part'],
        partialMatch: false,
      },
      { type: 'feature', pattern: FEATURE, capture: ['feature'], partialMatch: false },
    ],
    'boundaries/files': [{ pattern: ['**/*.test.{ts,tsx}', '**/testFixtures.{ts,tsx}'], category: 'test' }],
  },
  rules: {
    'boundaries/dependencies': [
      'error',
      {
        default: 'disallow',
        message:
          '{{ from.element.path }}/ may not import from {{ to.element.path }}/: shared code belongs in core/ (docs/architecture.md, "Boundaries")',
        policies: [
          { from: { element: { type: 'app' } }, allow: { to: { element: { type: '*' } } } },
          { from: { element: { types: ['core', 'feature', 'part'] } }, allow: { to: { element: { type: 'core' } } } },
          {
            from: { element: { types: ['feature', 'part'] } },
            allow: { to: { element: { type: 'feature', captured: sameFeature } } },
          },
          {
            from: { element: { type: 'part' } },
            allow: {
              to: {
                element: {
                  type: 'part',
                  captured: { ...sameFeature, part: '{{ from.element.captured.part }}' },
                },
              },
            },
          },
          { from: { element: { type: 'test' } }, allow: { to: { element: { types: ['core', 'test'] } } } },
          { from: { file: { categories: 'test' } }, allow: { to: { element: { type: 'test' } } } },
          { from: { element: { type: 'build' } }, allow: { to: { element: { type: 'build' } } } },
        ],
      },
    ],
  },
};

export default tseslint.config(
  { ignores: ['dist/', 'node_modules/', 'coverage/'] },
  js.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    extends: [tseslint.configs.strictTypeChecked, tseslint.configs.stylisticTypeChecked],
    languageOptions: {
      globals: globals.browser,
      parserOptions: { project: ['./tsconfig.json', './tsconfig.node.json'], tsconfigRootDir: import.meta.dirname },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
      '@typescript-eslint/consistent-type-imports': ['error', { fixStyle: 'inline-type-imports' }],
      '@typescript-eslint/no-confusing-void-expression': ['error', { ignoreArrowShorthand: true }],
      eqeqeq: ['error', 'always'],
    },
  },
  importBoundaries,
  {
    // Queries are declared once, beside their fetcher: components read them through
    // the folder's hooks, and hooks spread a queryOptions factory from api.ts.
    files: ['**/*.tsx'],
    ignores: ['**/*.test.tsx', '**/testFixtures.tsx'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          paths: [
            {
              name: '@tanstack/react-query',
              importNames: ['useQuery', 'useInfiniteQuery', 'useSuspenseQuery', 'useQueries'],
              message:
                "Components call the folder's hooks (useXxx.ts), which use the queryOptions factories of its api.ts.",
            },
          ],
        },
      ],
    },
  },
  {
    files: ['**/*.ts'],
    ignores: ['**/api.ts', '**/*.test.ts'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector:
            'CallExpression[callee.name=/^use(Suspense)?(Infinite)?Query$/] > ObjectExpression > Property[key.name=/^query(Fn|Key)$/]',
          message:
            "Spread a queryOptions factory from the folder's api.ts instead of writing the key and fetcher here.",
        },
      ],
    },
  },
  {
    files: ['vite.config.ts'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['**/*.js', '**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    // Classic scripts the page runs before the app.
    files: ['static/**/*.js'],
    languageOptions: { globals: globals.browser, sourceType: 'script' },
  },
);
