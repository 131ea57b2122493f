// The large runtime page of the benchmarks and the burst tests: 8 screens of
// 250 widgets, each of 1000 REAL variables bound by two widgets of one kind,
// and frames that give every variable a new value.

import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';

export const VARIABLE_COUNT = 1000;
export const SCREEN_COUNT = 8;
export const WIDGETS_PER_SCREEN = 250;

// The mix leans on value texts and gauges, as operator screens do, with
// some lamps, sliders and charts.
const WIDGET_MIX = ['text', 'gauge', 'text', 'indicator', 'gauge', 'text', 'slider', 'indicator', 'text', 'chart'];

export const variableName = (index) => `Line${Math.floor(index / 100)}.Station${index % 100}.Value`;

export function largePageWidgets() {
  const widgets = [];
  for (let number = 0; number < SCREEN_COUNT * WIDGETS_PER_SCREEN; number += 1) {
    const slot = number % WIDGETS_PER_SCREEN;
    widgets.push({
      id: `w${number}`,
      type: WIDGET_MIX[number % WIDGET_MIX.length],
      label: `Widget ${number}`,
      x: (slot % 25) * 40,
      y: Math.floor(slot / 25) * 55,
      width: 38,
      height: 50,
      variableName: variableName(number % VARIABLE_COUNT),
      min: 0,
      max: 1000,
    });
  }
  return widgets;
}

// The request of the widgets, 250 to a screen; `extra` widgets go onto the
// first screen after them.
export function largePageRequest(plcHost, widgets, extra = []) {
  const screens = [];
  for (let screen = 0; screen < SCREEN_COUNT; screen += 1) {
    const start = screen * WIDGETS_PER_SCREEN;
    const own = widgets.slice(start, start + WIDGETS_PER_SCREEN);
    screens.push({ id: `s${screen}`, name: `Screen ${screen}`, widgets: screen === 0 ? [...own, ...extra] : own });
  }
  return { screens, plcIp: plcHost };
}

// The records of round r: every variable gets a new REAL value, so every
// widget changes.
export function recordsOfRound(round) {
  const records = [];
  for (let index = 0; index < VARIABLE_COUNT; index += 1) {
    records.push({
      name: variableName(index),
      type: 'REAL',
      value: ((index * 7 + round * 13) % 1000) + 0.25,
      timestamp: round,
    });
  }
  return records;
}

export function frameOfRound(round) {
  return [...encodeVarUpdate(recordsOfRound(round))];
}
