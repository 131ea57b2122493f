// Text drawn on a colour the user picked: white where white reads, else black.

const WHITE_READS_FROM = 4.5;

function channel(hex: string): number {
  const c = parseInt(hex, 16) / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** The relative luminance of a "#rgb" or "#rrggbb" colour, or null for any other text. */
function luminanceOf(colour: string): number | null {
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(colour);
  const long = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
  const parts = long ? long.slice(1) : short ? short.slice(1).map((digit) => digit + digit) : null;
  if (parts === null) return null;
  const [r, g, b] = parts.map(channel);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/**
 * The colour of text on a face: white while it reads at 4.5:1 there, else
 * black, which then reads better. A face that is not a hex colour keeps white.
 */
export function inkOn(face: string): '#fff' | '#000' {
  const luminance = luminanceOf(face);
  if (luminance === null) return '#fff';
  return 1.05 / (luminance + 0.05) >= WHITE_READS_FROM ? '#fff' : '#000';
}
