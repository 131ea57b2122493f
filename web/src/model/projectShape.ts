// Whether a parsed project file has the shapes the designer draws and the
// back end reads, checked before the file replaces the open project: a value
// of another shape would otherwise reach the store and make a panel throw
// while drawing, or make every export fail until it is found and deleted.

/** Checks one value at its path; gives the reason it does not fit, or null. */
type Check = (value: unknown, path: string) => string | null;

interface RecordShape {
  /** Keys that must be there. */
  required: Readonly<Record<string, Check>>;
  /** Keys that may be missing (the back end puts its default in). */
  defaulted?: Readonly<Record<string, Check>>;
  /** Keys that may be missing or null. */
  optional?: Readonly<Record<string, Check>>;
}

const IDENTIFIER = /^[A-Za-z_$][\w$]*$/;

function keyPath(path: string, key: string): string {
  const step = IDENTIFIER.test(key) ? `.${key}` : `[${JSON.stringify(key)}]`;
  return path === '' ? key : `${path}${step}`;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function expecting(expected: string, fits: (value: unknown) => boolean): Check {
  return (value, path) => (fits(value) ? null : `${path} is not ${expected}`);
}

const text = expecting('a text', (value) => typeof value === 'string');
// JSON.parse reads a number beyond the 64-bit range (1e400) as Infinity,
// which no field can hold and which a save would write as null.
const number: Check = (value, path) => {
  if (typeof value !== 'number') return `${path} is not a number`;
  return Number.isFinite(value) ? null : `${path} is too large a number`;
};
const boolean = expecting('true or false', (value) => typeof value === 'boolean');

function wholeNumber(lowest: number, highest: number): Check {
  return expecting(
    `a whole number from ${lowest} to ${highest}`,
    (value) => Number.isInteger(value) && (value as number) >= lowest && (value as number) <= highest,
  );
}

function firstMisfit<T>(items: Iterable<T>, check: (item: T) => string | null): string | null {
  for (const item of items) {
    const misfit = check(item);
    if (misfit !== null) return misfit;
  }
  return null;
}

function listOf(element: Check): Check {
  return (value, path) => {
    if (!Array.isArray(value)) return `${path} is not a list`;
    return firstMisfit(value.entries(), ([index, item]) => element(item, `${path}[${index}]`));
  };
}

/** An object whose every member, whatever its key, is checked alike. */
function mapOf(member: Check): Check {
  return (value, path) => {
    if (!isPlainObject(value)) return `${path} is not an object`;
    return firstMisfit(Object.entries(value), ([key, item]) => member(item, keyPath(path, key)));
  };
}

function record({ required, defaulted = {}, optional = {} }: RecordShape): Check {
  return (value, path) => {
    if (!isPlainObject(value)) return `${path} is not an object`;
    return (
      firstMisfit(Object.entries(required), ([key, check]) =>
        Object.hasOwn(value, key) ? check(value[key], keyPath(path, key)) : `${keyPath(path, key)} is missing`,
      ) ??
      firstMisfit(Object.entries(defaulted), ([key, check]) =>
        Object.hasOwn(value, key) ? check(value[key], keyPath(path, key)) : null,
      ) ??
      firstMisfit(Object.entries(optional), ([key, check]) =>
        !Object.hasOwn(value, key) || value[key] === null ? null : check(value[key], keyPath(path, key)),
      )
    );
  };
}

// A widget's type is any text, as for the back end: a type this designer does
// not know is drawn as an empty box and passed on unchanged.
const widget = record({
  required: { id: text, type: text, label: text, x: number, y: number, width: number, height: number },
  defaulted: { variableName: text, min: number, max: number, color: text, fontSize: number },
  optional: { dataType: text, requiredRole: text, zIndex: wholeNumber(-2147483648, 2147483647) },
});

const screen = record({
  required: { id: text, name: text, widgets: listOf(widget) },
  defaulted: { backgroundColor: text },
});

const alarmRule = record({
  required: { id: text, source: text, severity: text, message: text },
  defaulted: { variableName: text },
});

const accessConfig = record({
  required: { operatorPinHash: text, supervisorPinHash: text, salt: text },
  defaulted: { autoLogoutMinutes: wholeNumber(0, 4294967295) },
});

const tag = record({
  required: { id: text, name: text },
  defaulted: { plcVariable: text, plcIp: text, dataType: text, access: text },
});

// The file's own keys. A value that is absent, null, false, 0 or the empty
// text takes the designer's default on opening, so only other values are
// checked; `version` is never read.
const PROJECT_KEYS: ReadonlyMap<string, Check> = new Map([
  ['screens', listOf(screen)],
  ['plcIp', text],
  ['scadaUrl', text],
  ['alarms', listOf(alarmRule)],
  ['accessConfig', accessConfig],
  ['translations', mapOf(mapOf(text))],
  ['defaultLanguage', text],
  ['kioskMode', boolean],
  ['tags', listOf(tag)],
  ['rpi5Ip', text],
  ['rpi5Port', number],
]);

/** What a JSON value that is no object is, in the words of the misfits. */
function kindOf(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'a list';
  if (typeof value === 'string') return 'a text';
  if (typeof value === 'number') return 'a number';
  return String(value);
}

/**
 * The first place where a parsed project file does not fit the project's
 * shapes, as a short reason naming its path ("screens[0].widgets is not a
 * list"), or null when it fits. A document that is no object is no project
 * at all: opened, it would replace the work with an empty project and lend
 * its path to the next save.
 */
export function projectFileMisfit(document: unknown): string | null {
  if (!isPlainObject(document)) return `the file holds ${kindOf(document)}, not a project`;
  return firstMisfit(PROJECT_KEYS, ([key, check]) => {
    if (!Object.hasOwn(document, key) || !document[key]) return null;
    return check(document[key], key);
  });
}
