import { PlcTypeCode, plcTypeName } from './typeNames';

export const VAR_UPDATE = 0x01;

export interface DecodedVariable {
  name: string;
  type: string;
  value: number | boolean;
}

const NAME_LENGTH_BYTES = 2;
const TYPE_BYTES = 1;
const VALUE_BYTES = 4;
const TIMESTAMP_BYTES = 4;

const utf8 = new TextDecoder('utf-8');

function readValue(view: DataView, offset: number, code: number): number | boolean {
  switch (code) {
    case PlcTypeCode.BOOL:
      return view.getInt32(offset, true) !== 0;
    case PlcTypeCode.REAL:
      return view.getFloat32(offset, true);
    case PlcTypeCode.WORD:
    case PlcTypeCode.DWORD:
      return view.getUint32(offset, true);
    default:
      return view.getInt32(offset, true);
  }
}

/**
 * Reads the records of a VAR_UPDATE frame, given the bytes after its type
 * byte. Stops at the first field the remaining bytes cannot hold and keeps
 * the records before it. A record counts once its value is there: the
 * timestamp after it is skipped without checking, so a frame cut inside the
 * last timestamp still yields that record. Names are UTF-8.
 */
export function decodeVarUpdate(bytes: Uint8Array): DecodedVariable[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const records: DecodedVariable[] = [];
  if (bytes.length < 2) return records;
  const count = view.getUint16(0, true);
  let offset = 2;
  for (let index = 0; index < count; index += 1) {
    if (offset + NAME_LENGTH_BYTES > bytes.length) break;
    const nameLength = view.getUint16(offset, true);
    offset += NAME_LENGTH_BYTES;
    if (offset + nameLength + TYPE_BYTES + VALUE_BYTES > bytes.length) break;
    const name = utf8.decode(bytes.subarray(offset, offset + nameLength));
    offset += nameLength;
    const code = view.getUint8(offset);
    offset += TYPE_BYTES;
    const value = readValue(view, offset, code);
    offset += VALUE_BYTES + TIMESTAMP_BYTES;
    records.push({ name, type: plcTypeName(code), value });
  }
  return records;
}
