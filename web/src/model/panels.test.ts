import { describe, expect, it } from 'vitest';
import { bindingFromDragData } from './bindingDrop';
import { makeTag, renamedTagName, tagNameFromVariable } from './tags';
import { alarmCandidates, isScadaEnabled, makeAlarmRule } from './alarms';
import { numberFieldText } from './numberField';
import { numberOfText, portFromText, typeTitle, wholeNumberText } from './properties';
import { logoutMinutesOfText } from './autoLogout';
import { languageDisplayName, normalizeLanguageCode } from './languages';
import { mergeTranslations, serializeTranslations } from './translationsFile';
import type { TranslationSet } from '../store/types';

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
    [' pump_fault ', 'critical', '', { source: 'plc', variableName: 'pump_fault', severity: 'critical', message: 'pump_fault triggered' }],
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

describe('properties', () => {
  it.each([
    ['', 8080],
    ['0', 8080],
    ['-5', 8080],
    ['80.9', 80],
    ['70000', 70000],
    ['abc', 8080],
  ])('port field %j stores %s', (text, port) => {
    expect(portFromText(text)).toBe(port);
  });

  it('reads an empty number field as 0 and keeps fractions', () => {
    expect(numberOfText('')).toBe(0);
    expect(numberOfText('12.5')).toBe(12.5);
    expect(wholeNumberText(12.5)).toBe('13');
    expect(wholeNumberText(-0.2)).toBe('0');
  });

  it.each([
    { text: '1.50', shown: '1.5', shownChanged: true, typed: true, kept: '1.50' },
    { text: '-0', shown: '0', shownChanged: false, typed: true, kept: '-0' },
    { text: '', shown: '0', shownChanged: true, typed: true, kept: '' },
    { text: '12.5', shown: '13', shownChanged: true, typed: true, kept: '13' },
    { text: '-5', shown: '8080', shownChanged: false, typed: true, kept: '8080' },
    { text: '', shown: '40', shownChanged: true, typed: false, kept: '40' },
    { text: '', shown: '40', shownChanged: false, typed: false, kept: '' },
  ])('a number field holding $text, showing $shown, keeps $kept', ({ kept, ...moment }) => {
    expect(numberFieldText(moment)).toBe(kept);
  });

  it('titles a type', () => {
    expect(typeTitle('gauge')).toBe('Gauge');
  });
});

describe('auto-logout minutes', () => {
  it.each<[string, number | null]>([
    ['0', null],
    ['', null],
    ['abc', null],
    ['-3', null],
    ['500', 120],
    ['15abc', 15],
    ['1', 1],
  ])('%j gives %s', (text, minutes) => {
    expect(logoutMinutesOfText(text)).toBe(minutes);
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
    ['a tag', '{"name":"Tank Level","plcVariable":"tank_level","dataType":"REAL"}', 'dataType', { variableName: 'tank_level', dataType: 'REAL' }],
    ['a variable', '{"name":"pump_on","type":"BOOL"}', 'type', { variableName: 'pump_on', dataType: 'BOOL' }],
    ['text that is no JSON', 'raw_name', 'type', { variableName: 'raw_name', dataType: undefined }],
    ['a JSON number', '42', 'type', { variableName: '42', dataType: undefined }],
    ['a record without names', '{"type":"INT"}', 'type', { variableName: '{"type":"INT"}', dataType: 'INT' }],
  ] as const)('%s', (_name, raw, key, binding) => {
    expect(bindingFromDragData(raw, key)).toEqual(binding);
  });
});
