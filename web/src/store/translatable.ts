import type { AlarmRule, HmiScreen } from '../model/types';

/**
 * The texts a translator has to cover: each screen's name (also an empty
 * one), then the non-empty labels of its widgets, then the non-empty alarm
 * messages; each text once, at its first place.
 */
export function collectTranslatableStrings(screens: HmiScreen[], alarms: AlarmRule[]): string[] {
  const texts = new Set<string>();
  for (const screen of screens) {
    texts.add(screen.name);
    for (const widget of screen.widgets) if (widget.label) texts.add(widget.label);
  }
  for (const alarm of alarms) if (alarm.message) texts.add(alarm.message);
  return [...texts];
}
