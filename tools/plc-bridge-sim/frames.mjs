// The two PLC bridge frames, as bytes: VAR_UPDATE (bridge to client) and
// FORCE_VAR (runtime page to bridge). Every multi-byte field is little-endian.

export const VAR_UPDATE = 0x01;
export const FORCE_VAR = 0x02;

export const TYPE_CODES = Object.freeze({
  BOOL: 0,
  BYTE: 1,
  INT: 2,
  DINT: 3,
  REAL: 4,
  TIME: 5,
  STRING: 6,
  WORD: 7,
  DWORD: 8,
});

const REAL = TYPE_CODES.REAL;

function isUnsignedType(type) {
  return type === TYPE_CODES.WORD || type === TYPE_CODES.DWORD;
}

// A type given as a name ("REAL", "bool") or as a wire code (4, 0, 200).
export function typeCode(type) {
  if (typeof type === 'number') return type & 0xff;
  if (typeof type === 'string') {
    const code = TYPE_CODES[type.toUpperCase()];
    if (code !== undefined) return code;
  }
  return TYPE_CODES.DINT;
}

export function typeName(code) {
  return Object.keys(TYPE_CODES).find((name) => TYPE_CODES[name] === code) ?? 'UNKNOWN';
}

// Bytes given as a list of numbers, a Buffer or typed array, or hex text
// with optional blanks ("01 00 00").
export function toBytes(bytes) {
  if (typeof bytes === 'string') return Buffer.from(bytes.replace(/\s+/g, ''), 'hex');
  if (Array.isArray(bytes) || ArrayBuffer.isView(bytes) || bytes instanceof ArrayBuffer) return Buffer.from(bytes);
  throw new Error('bytes must be a list of numbers or a hex text');
}

// Name bytes: UTF-8 of `name` unless the record gives `nameBytes` (numbers or
// a hex text) to put other bytes on the wire.
function nameBytesOf(record) {
  if (record.nameBytes !== undefined) return toBytes(record.nameBytes);
  return Buffer.from(String(record.name), 'utf8');
}

// The 4-byte value field: a float for REAL, unsigned for WORD and DWORD,
// signed otherwise; booleans travel as 1 and 0.
function writeValue(target, offset, type, value) {
  const number = Number(value);
  if (type === REAL) {
    target.writeFloatLE(number, offset);
    return;
  }
  const integer = Number.isFinite(number) ? Math.trunc(number) : 0;
  if (isUnsignedType(type)) target.writeUInt32LE(integer >>> 0, offset);
  else target.writeInt32LE(integer | 0, offset);
}

// records: [{ name | nameBytes, type (name or code), value, timestamp?, valueBytes? }].
// The timestamp defaults to the milliseconds of the clock, cut to 32 bits.
export function encodeVarUpdate(records) {
  const parts = [Buffer.from([VAR_UPDATE, records.length & 0xff, (records.length >> 8) & 0xff])];
  for (const record of records) {
    const name = nameBytesOf(record);
    const type = typeCode(record.type);
    const part = Buffer.alloc(11 + name.length);
    part.writeUInt16LE(name.length, 0);
    name.copy(part, 2);
    part.writeUInt8(type, 2 + name.length);
    if (record.valueBytes !== undefined) toBytes(record.valueBytes).copy(part, 3 + name.length, 0, 4);
    else writeValue(part, 3 + name.length, type, record.value);
    part.writeUInt32LE((record.timestamp ?? Date.now()) >>> 0, 7 + name.length);
    parts.push(part);
  }
  return Buffer.concat(parts);
}

// A FORCE_VAR message as the bridge reads it, or null when the bytes are not
// one: { name (one character per byte), nameBytes, type, value, raw }.
export function decodeForceVar(bytes) {
  const raw = Buffer.from(bytes);
  if (raw.length < 3 || raw[0] !== FORCE_VAR) return null;
  const nameLength = raw.readUInt16LE(1);
  if (raw.length !== 8 + nameLength) return null;
  const nameBytes = [...raw.subarray(3, 3 + nameLength)];
  const type = raw[3 + nameLength];
  const value = type === REAL ? raw.readFloatLE(4 + nameLength) : raw.readInt32LE(4 + nameLength);
  return { name: String.fromCharCode(...nameBytes), nameBytes, type, value, raw: [...raw] };
}
