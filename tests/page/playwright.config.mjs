import { defineConfig } from '@playwright/test';

// A port of this run's own, so a second run or a benchmark on the machine never collides with it;
// workers inherit it through the environment.
process.env.PAGE_PORT ||= String(20000 + (process.pid % 20000));
const port = Number(process.env.PAGE_PORT);

export default defineConfig({
  testDir: './specs',
  fullyParallel: true,
  workers: 2,
  retries: 0,
  timeout: 120000,
  expect: { timeout: 15000 },
  reporter: process.env.CI ? 'list' : [['list']],
  webServer: {
    command: 'node serve.mjs',
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    env: { PAGE_PORT: String(port) },
  },
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    viewport: { width: 1200, height: 700 },
    timezoneId: 'Europe/London',
    locale: 'en-GB',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: [
        '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--disable-quic',
      ],
    },
  },
});
