// What the alarm tests share: a runtime page with alarm rules and an
// optional SCADA service, and the banner as a person sees it.

import { exportRequest, openFeaturePage, waitForConnected } from './support.mjs';

// The page of the session's bridge with these alarm rules, widgets on one
// screen and scadaUrl when given; requests collects every address it asks for.
export async function openAlarmPage(
  t,
  session,
  { alarms = [], scadaUrl, widgets = [], clock = false, requests = [] } = {},
) {
  const request = exportRequest(session.bridge, {
    screens: [{ name: 'Main', widgets }],
    alarms,
    ...(scadaUrl === undefined ? {} : { scadaUrl }),
  });
  const page = await openFeaturePage(t, session.browser, request, {
    pausedClock: clock,
    beforeLoad: (opened) => opened.on('request', (sent) => requests.push(sent.url())),
  });
  await waitForConnected(page);
  return page;
}

// What a person sees of the banner: null when hidden, else the count and
// each row's message, time and button texts.
export function banner(page) {
  return page.evaluate(() => {
    const element = document.getElementById('alarm-banner');
    if (element.style.display !== 'block') return null;
    return {
      count: document.getElementById('alarm-count').textContent,
      rows: [...document.getElementById('alarm-list').children].map((row) =>
        [...row.children].map((cell) => cell.textContent),
      ),
    };
  });
}

export async function waitForBanner(page, shown) {
  await page.waitForFunction(
    (expected) => (document.getElementById('alarm-banner').style.display === 'block') === expected,
    shown,
  );
}

// Waits until the banner lists exactly these messages, in order.
export async function waitForMessages(page, messages, timeout = 5000) {
  await page.waitForFunction(
    (expected) =>
      JSON.stringify(
        [...document.querySelectorAll('#alarm-list > div > span:first-child')].map((cell) => cell.textContent),
      ) === expected,
    JSON.stringify(messages),
    { timeout },
  );
}
