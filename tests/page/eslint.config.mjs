// Lints the page's JavaScript: the modules under page/ and the scripts inline in index.html.
//   cd tests/page && npm run lint   (from the checkout: eslint -c tests/page/eslint.config.mjs page)
import js from '@eslint/js';
import globals from 'globals';
import inlineScripts from './lint/inline_scripts.mjs';

export default [
  { files: ['page/**/*.js', 'page/**/*.html'] },
  {
    files: ['page/**/*.html'],
    plugins: { horalo: { processors: { 'inline-scripts': inlineScripts } } },
    processor: 'horalo/inline-scripts',
  },
  {
    files: ['page/**/*.js'],
    ...js.configs.recommended,
    languageOptions: { ecmaVersion: 2024, sourceType: 'module' },
    rules: {
      ...js.configs.recommended.rules,
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always', { null: 'ignore' }],
      'no-var': 'error',
      'prefer-const': ['error', { destructuring: 'all' }],
      'no-implicit-globals': 'error',
      'no-eval': 'error',
      'no-implied-eval': 'error',
      'no-new-func': 'error',
    },
  },
  // The board and its features run in the web view; the shared modules also run in the launcher
  // search, which has no DOM, so they get the language's globals only.
  { files: ['page/*.html/**', 'page/features/**/*.js'], languageOptions: { globals: globals.browser } },
  { files: ['page/**/*.script.js'], languageOptions: { sourceType: 'script' } },
];
