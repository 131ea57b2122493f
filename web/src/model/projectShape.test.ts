import { describe, expect, it } from 'vitest';
import { serializeProjectFile } from '../flows/projectFile';
import { makeTestStore } from '../testing/testStore';
import { projectFileMisfit } from './projectShape';

const WIDGET = { id: 'w', type: 'gauge', label: 'G', x: 0, y: 0, width: 10, height: 10 };
const SCREEN = { id: 's', name: 'S', widgets: [WIDGET] };
const ACCESS = { operatorPinHash: 'h', supervisorPinHash: '', salt: 'x' };

function withWidget(changes: Record<string, unknown>) {
  return { screens: [{ ...SCREEN, widgets: [{ ...WIDGET, ...changes }] }] };
}

describe('project files that fit', () => {
  it('passes every file the designer writes', () => {
    const store = makeTestStore();
    const {
      addWidget,
      addScreen,
      updateWidget,
      bringToFront,
      addAlarm,
      setAccessConfig,
      addLanguage,
      setTranslation,
      addTag,
    } = store.getState();
    addWidget('slider', 10, 20);
    const id = store.getState().selectedWidgetId!;
    updateWidget(id, { dataType: 'REAL', requiredRole: 'operator', min: -20 });
    bringToFront(id);
    addScreen();
    addAlarm({ source: 'plc', variableName: 'hot_alarm', severity: 'critical', message: 'Hot' });
    setAccessConfig({ ...ACCESS, autoLogoutMinutes: 120 });
    addLanguage('de');
    setTranslation('S', 'de', 'Seite');
    addTag({ name: 'Level', plcVariable: 'level', plcIp: '1.2.3.4', dataType: 'DINT', access: 'readwrite' });
    store.setState({ kioskMode: true, scadaUrl: 'http://scada', rpi5Ip: '10.0.0.2' });
    expect(projectFileMisfit(JSON.parse(serializeProjectFile(store.getState())))).toBeNull();
  });

  it.each([
    [
      'keys that are absent or hold a value that takes the default',
      [{}, { screens: null, tags: 0, kioskMode: false, plcIp: '' }],
    ],
    ['empty lists and objects', [{ screens: [], alarms: [], tags: [], translations: {} }]],
    [
      'records without their defaulted keys',
      [withWidget({}), { accessConfig: ACCESS }, { tags: [{ id: 't', name: 'T' }] }],
    ],
    ['null in optional keys', [withWidget({ dataType: null, requiredRole: null, zIndex: null })]],
    [
      'a widget type this designer does not know, and keys it does not know',
      [withWidget({ type: 'knob', extra: [1] })],
    ],
  ])('passes %s', (_name, documents) => {
    for (const document of documents) expect(projectFileMisfit(document), JSON.stringify(document)).toBeNull();
  });
});

describe('project files of other shapes', () => {
  it.each<[string, unknown, string]>([
    ['a screen without widgets', { screens: [{ id: 's', name: 'S' }] }, 'screens[0].widgets is missing'],
    ['screens holding null', { screens: [null] }, 'screens[0] is not an object'],
    ['screens as an object', { screens: { main: SCREEN } }, 'screens is not a list'],
    ['tags as an object', { tags: { a: 1 } }, 'tags is not a list'],
    ['alarms holding null', { alarms: [null] }, 'alarms[0] is not an object'],
    ['a widget without type', withWidget({ type: undefined }), 'screens[0].widgets[0].type is missing'],
    ['a widget whose width is a text', withWidget({ width: '10' }), 'screens[0].widgets[0].width is not a number'],
    [
      'a defaulted key that is null',
      withWidget({ variableName: null }),
      'screens[0].widgets[0].variableName is not a text',
    ],
    [
      'a fractional layer',
      withWidget({ zIndex: 1.5 }),
      'screens[0].widgets[0].zIndex is not a whole number from -2147483648 to 2147483647',
    ],
    ['a screen in the list form', { screens: [['s', 'S', '#000', []]] }, 'screens[0] is not an object'],
    ['a text for the address', { plcIp: 5 }, 'plcIp is not a text'],
    ['kiosk mode as a text', { kioskMode: 'yes' }, 'kioskMode is not true or false'],
    ['a port as a text', { rpi5Port: '8080' }, 'rpi5Port is not a number'],
    [
      'access settings without a salt',
      { accessConfig: { operatorPinHash: '', supervisorPinHash: '' } },
      'accessConfig.salt is missing',
    ],
    [
      'negative logout minutes',
      { accessConfig: { ...ACCESS, autoLogoutMinutes: -1 } },
      'accessConfig.autoLogoutMinutes is not a whole number from 0 to 4294967295',
    ],
    ['translations as a list', { translations: [['de']] }, 'translations is not an object'],
    [
      'a translation that is no text',
      { translations: { de: { 'Main Screen': 1 } } },
      'translations.de["Main Screen"] is not a text',
    ],
    ['a language that is no object', { translations: { 'pt-BR': 'x' } }, 'translations["pt-BR"] is not an object'],
  ])('refuses %s', (_name, document, misfit) => {
    // The widget without type is written with the key left out.
    expect(projectFileMisfit(JSON.parse(JSON.stringify(document)))).toBe(misfit);
  });

  it.each<[unknown, string]>([
    [null, 'the file holds null, not a project'],
    [[1, 2, 3], 'the file holds a list, not a project'],
    [[], 'the file holds a list, not a project'],
    [5, 'the file holds a number, not a project'],
    ['project', 'the file holds a text, not a project'],
    [true, 'the file holds true, not a project'],
    [false, 'the file holds false, not a project'],
  ])('refuses a file whose top level is %j', (document, misfit) => {
    expect(projectFileMisfit(document)).toBe(misfit);
  });

  it.each([
    [
      '{"screens":[{"id":"s","name":"S","widgets":[{"id":"w","type":"gauge","label":"G","x":0,"y":1e400,"width":1,"height":1}]}]}',
      'screens[0].widgets[0].y is too large a number',
    ],
    [
      '{"screens":[{"id":"s","name":"S","widgets":[{"id":"w","type":"gauge","label":"G","x":0,"y":0,"width":1,"height":1,"max":-1e400}]}]}',
      'screens[0].widgets[0].max is too large a number',
    ],
    ['{"rpi5Port":1e400}', 'rpi5Port is too large a number'],
  ])('refuses a number beyond the 64-bit range, which JSON.parse reads as Infinity: %s', (text, misfit) => {
    expect(projectFileMisfit(JSON.parse(text))).toBe(misfit);
  });

  it('names the first misfit in the order of the file keys, then of the list', () => {
    const document = { screens: [SCREEN, { id: 1 }, null], alarms: [null] };
    expect(projectFileMisfit(document)).toBe('screens[1].id is not a text');
  });
});
