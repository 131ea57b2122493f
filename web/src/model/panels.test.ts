import { describe, expect, it } from 'vitest';
import { bindingFromDragData, bindingOfTypedName } from './bindingDrop';
import { makeTag, renamedTagName, tagNameFromVariable } from './tags';
import { alarmCandidates, isScadaEnabled, makeAlarmRule } from './alarms';
import {
  afterKeystroke,
  anyNumber,
  editOnLeaving,
  numberFieldText,
  textOnLeaving,
  type FieldEdit,
  type FieldReading,
  type NumberRule,
} from './numberField';
import { portRule, typeTitle, wholeNumberText } from './properties';
import { logoutMinutesRule } from './autoLogout';
import { languageDisplayName, normalizeLanguageCode } from './languages';
import { mergeTranslations, serializeTranslations } from './translationsFile';
import type { TranslationSet } from './types';

describe('tags', () => {
  it.each([
    ['motor_speed', 'Motor Speed'],
    ['motor__speed', 'Motor  Speed'],
    ['_hidden', ' Hidden'],
    ['tank', 'Tank'],
    ['pumpRun_cmd', 'PumpRun Cmd'],
  ])('%s is named %j', (variable, name) => {
    expect(tagNameFromVariable(variable)).toBe(name);
  });

  it('makes a read-write tag with the address of the moment and the variable type', () => {
    expect(makeTag({ name: 'tank_level', type: 'REAL', value: 1 }, '127.0.0.1:9000')).toEqual({
      name: 'Tank Level',
      plcVariable: 'tank_level',
      plcIp: '127.0.0.1:9000',
      dataType: 'REAL',
      access: 'readwrite',
    });
  });

  it.each([
    ['  Pump  ', 'Pump'],
    ['   ', null],
    ['', null],
  ])('renaming to %j gives %j', (text, name) => {
    expect(renamedTagName(text)).toBe(name);
  });
});

describe('alarms', () => {
  it('offers only BOOL variables whose names end with _alarm, in order', () => {
    const variables = [
      { name: 'high_alarm', type: 'BOOL', value: false },
      { name: 'level_alarm', type: 'DINT', value: 0 },
      { name: 'alarm_reset', type: 'BOOL', value: false },
      { name: 'low_alarm', type: 'BOOL', value: true },
    ];
    expect(alarmCandidates(variables).map((v) => v.name)).toEqual(['high_alarm', 'low_alarm']);
  });

  it.each([
    [
      ' pump_fault ',
      'critical',
      '',
      { source: 'plc', variableName: 'pump_fault', severity: 'critical', message: 'pump_fault triggered' },
    ],
    ['x', 'warning', '  Check it ', { source: 'plc', variableName: 'x', severity: 'warning', message: 'Check it' }],
    ['   ', 'warning', 'ignored', null],
  ])('a rule for %j', (name, severity, message, rule) => {
    expect(makeAlarmRule(name, severity, message)).toEqual(rule);
  });

  it.each([
    ['', false],
    ['   ', false],
    ['http://scada', true],
  ])('scada switch for %j is %s', (url, on) => {
    expect(isScadaEnabled(url)).toBe(on);
  });
});

const unfinished: FieldReading = { kind: 'unfinished' };
const refused = (message: string): FieldReading => ({ kind: 'refused', message });
const number = (value: number): FieldReading => ({ kind: 'number', value });

describe('properties and their number fields', () => {
  it.each<[string, FieldReading]>([
    ['', number(0)],
    ['12.5', number(12.5)],
    ['-0.5', number(-0.5)],
    ['1e2', number(100)],
    ['.5', number(0.5)],
    ['1.', number(1)],
    [' 7 ', number(7)],
    ['-', unfinished],
    ['+', unfinished],
    ['.', unfinished],
    ['1e', unfinished],
    ['-1.5e-', unfinished],
    ['.5e', unfinished],
    ['1e400', refused('Number too large')],
    ['-1e400', refused('Number too large')],
    ['abc', refused('Not a number')],
    ['1-2', refused('Not a number')],
    ['0x10', refused('Not a number')],
    ['Infinity', refused('Not a number')],
    ['.e', refused('Not a number')],
  ])('any number: %j reads as %j', (text, reading) => {
    expect(anyNumber(text)).toEqual(reading);
  });

  const PORT_RANGE = refused('Whole number from 1 to 65535');
  const MINUTES_RANGE = refused('Whole number from 1 to 120');
  it.each<[string, FieldReading, FieldReading]>([
    // [text, as a port, as logout minutes]
    ['', unfinished, unfinished],
    ['-', unfinished, unfinished],
    ['9000', number(9000), MINUTES_RANGE],
    ['30', number(30), number(30)],
    ['1', number(1), number(1)],
    ['120', number(120), number(120)],
    ['121', number(121), MINUTES_RANGE],
    ['65535', number(65535), MINUTES_RANGE],
    ['70000', PORT_RANGE, MINUTES_RANGE],
    ['0', PORT_RANGE, MINUTES_RANGE],
    ['-3', PORT_RANGE, MINUTES_RANGE],
    ['80.9', PORT_RANGE, MINUTES_RANGE],
    ['1e400', PORT_RANGE, MINUTES_RANGE],
    ['8e1', number(80), number(80)],
    ['15abc', refused('Not a number'), refused('Not a number')],
  ])('%j reads as a port %j and as logout minutes %j', (text, port, minutes) => {
    expect(portRule(text)).toEqual(port);
    expect(logoutMinutesRule(text)).toEqual(minutes);
  });

  it.each([
    { text: '1.50', shown: '1.5', shownChanged: true, typed: true, kept: '1.50' },
    { text: '-0', shown: '0', shownChanged: false, typed: true, kept: '-0' },
    { text: '', shown: '0', shownChanged: true, typed: true, kept: '' },
    { text: '12.5', shown: '13', shownChanged: true, typed: true, kept: '13' },
    { text: '', shown: '40', shownChanged: true, typed: false, kept: '40' },
    { text: '', shown: '40', shownChanged: false, typed: false, kept: '' },
    { text: '1e400', shown: '100', shownChanged: false, typed: false, kept: '1e400' },
    { text: '1e400', shown: '100', shownChanged: true, typed: true, kept: '1e400' },
    { text: '-', shown: '100', shownChanged: true, typed: true, kept: '-' },
  ])('a number field holding $text, showing $shown, keeps $kept', ({ kept, ...moment }) => {
    expect(numberFieldText({ ...moment, rule: anyNumber })).toBe(kept);
  });

  /** Types the keys one by one into a field that stores `start`; gives each value stored and what stays stored. */
  function typeKeys(rule: NumberRule, start: number, keys: string) {
    let stored = start;
    let edit: FieldEdit = null;
    const writes: number[] = [];
    for (let length = 1; length <= keys.length; length++) {
      const keystroke = afterKeystroke(edit, stored, rule(keys.slice(0, length)));
      edit = keystroke.edit;
      if (keystroke.store !== null) writes.push((stored = keystroke.store));
    }
    return { writes, stored, edit: editOnLeaving(edit, rule(keys)) };
  }

  it.each<[string, NumberRule, number, string, number[], number]>([
    // [field, rule, value before, keys typed, values stored on the way, value that stays]
    ['port', portRule, 8080, '65536', [6, 65, 655, 6553, 8080], 8080],
    ['port', portRule, 8080, '12a', [1, 12, 8080], 8080],
    ['port', portRule, 8080, '8.5', [8, 8, 8080], 8080],
    ['port', portRule, 8080, '9000', [9, 90, 900, 9000], 9000],
    ['port', portRule, 8080, '-', [], 8080],
    ['minutes', logoutMinutesRule, 5, '121', [1, 12, 5], 5],
    ['minutes', logoutMinutesRule, 5, '1.5', [1, 1, 5], 5],
    ['x', anyNumber, 12.5, '1e400', [1, 12.5, 10000, 1e40, 12.5], 12.5],
    ['x', anyNumber, 100, '1e2', [1, 100, 100], 100],
    ['x', anyNumber, 100, '-5', [-5], -5],
  ])('%s holding %s: typing %j', (_field, rule, start, keys, writes, stored) => {
    const typed = typeKeys(rule, start, keys);
    expect(typed.writes).toEqual(writes);
    expect(typed.stored).toBe(stored);
  });

  it('keeps the value from before the edit while refused text stays after leaving, and ends the edit otherwise', () => {
    const refusedLeft = typeKeys(portRule, 8080, '70000');
    expect(refusedLeft.edit).toEqual({ before: 8080 });
    // Mending the text later stores it; the value before is kept for the next refusal.
    expect(afterKeystroke(refusedLeft.edit, 8080, portRule('7000'))).toEqual({ edit: { before: 8080 }, store: 7000 });
    expect(afterKeystroke(refusedLeft.edit, 7000, portRule('7000x'))).toEqual({ edit: { before: 8080 }, store: 8080 });
    expect(typeKeys(portRule, 8080, '90').edit).toBeNull();
    expect(typeKeys(portRule, 8080, '9e').edit).toBeNull();
  });

  it.each([
    ['', '8080', '8080'],
    ['-', '8080', '8080'],
    ['90', '90', '90'],
    ['70000', '8080', '70000'],
  ])('a port field left holding %j while %j is stored shows %j', (text, shown, left) => {
    expect(textOnLeaving(text, shown, portRule)).toBe(left);
  });

  it('shows positions as whole numbers', () => {
    expect(wholeNumberText(12.5)).toBe('13');
    expect(wholeNumberText(-0.2)).toBe('0');
  });

  it('titles a type', () => {
    expect(typeTitle('gauge')).toBe('Gauge');
  });
});

describe('languages', () => {
  it('names known codes and upper-cases others', () => {
    expect(languageDisplayName('id')).toBe('Bahasa Indonesia');
    expect(languageDisplayName('sv')).toBe('SV');
    expect(languageDisplayName('constructor')).toBe('CONSTRUCTOR');
    expect(normalizeLanguageCode('  DE ')).toBe('de');
  });
});

describe('translations file', () => {
  function projectSink(translations: TranslationSet) {
    return {
      addLanguage(code: string) {
        if (!(code in translations)) translations[code] = {};
      },
      setTranslation(source: string, code: string, translation: string) {
        translations[code] = { ...translations[code], [source]: translation };
      },
    };
  }

  it('merges a file into the project without removing anything', () => {
    const translations: TranslationSet = { de: { Start: 'Anfang', Stop: 'Halt' } };
    mergeTranslations(JSON.parse('{"de":{"Start":"Starten"},"fr":{"Stop":"Arrêt"}}'), projectSink(translations));
    expect(translations).toEqual({ de: { Start: 'Starten', Stop: 'Halt' }, fr: { Stop: 'Arrêt' } });
  });

  it('ends at a null language with what was merged before it', () => {
    const translations: TranslationSet = {};
    expect(() => mergeTranslations({ ja: { a: 'b' }, de: null, fr: {} }, projectSink(translations))).toThrow(TypeError);
    expect(translations).toEqual({ ja: { a: 'b' }, de: {} });
  });

  it('writes the set with two blanks of indentation', () => {
    expect(serializeTranslations({ de: { Start: 'Starten' } })).toBe('{\n  "de": {\n    "Start": "Starten"\n  }\n}');
  });
});

describe('binding drops', () => {
  it.each([
    [
      'a tag',
      '{"name":"Tank Level","plcVariable":"tank_level","dataType":"REAL"}',
      'dataType',
      { variableName: 'tank_level', dataType: 'REAL' },
    ],
    ['a variable', '{"name":"pump_on","type":"BOOL"}', 'type', { variableName: 'pump_on', dataType: 'BOOL' }],
    ['text that is no JSON', 'raw_name', 'type', { variableName: 'raw_name', dataType: undefined }],
    ['a JSON number', '42', 'type', { variableName: '42', dataType: undefined }],
    ['a record without names', '{"type":"INT"}', 'type', { variableName: '{"type":"INT"}', dataType: 'INT' }],
  ] as const)('%s', (_name, raw, key, binding) => {
    expect(bindingFromDragData(raw, key)).toEqual(binding);
  });
});

describe('binding by a typed name', () => {
  const LIVE = [
    { name: 'Level', type: 'DINT', value: 3 },
    { name: 'Level_Setpoint', type: 'REAL', value: 64.5 },
    { name: 'Pump', type: 'BOOL', value: 0 },
  ];

  /** Types the name into the Variable field of a widget key by key, as the field passes each text on. */
  function typeName(widget: { variableName: string; dataType?: string }, name: string, variables = LIVE) {
    let current = { ...widget };
    for (let length = 1; length <= name.length; length++)
      current = { ...current, ...bindingOfTypedName(current, name.slice(0, length), variables) };
    return current;
  }

  it.each([
    ['Auto takes the type of the variable named', { variableName: '' }, 'Level_Setpoint', 'REAL'],
    [
      'a variable named on the way ("Level") gives its type until the name goes on',
      { variableName: '' },
      'Level',
      'DINT',
    ],
    ['a name the PLC does not list leaves Auto', { variableName: '' }, 'Level_Set', undefined],
    ['the type a drop gave follows a new name', { variableName: 'Pump', dataType: 'BOOL' }, 'Level_Setpoint', 'REAL'],
    ["a type picked that is not the variable's stays", { variableName: '', dataType: 'INT' }, 'Level_Setpoint', 'INT'],
    ['a type picked for a name the PLC does not list stays', { variableName: 'old', dataType: 'REAL' }, 'Pump', 'REAL'],
  ])('%s', (_name, widget, typed, dataType) => {
    expect(typeName(widget, typed)).toEqual({ variableName: typed, dataType });
  });

  it('without a connected PLC, typing changes the name alone', () => {
    expect(bindingOfTypedName({ variableName: '' }, 'Level_Setpoint', [])).toEqual({ variableName: 'Level_Setpoint' });
  });
});
