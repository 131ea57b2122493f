// Texts written over a preview's picture in HTML rather than as SVG text,
// which WebKitGTK lays out at a high cost: a screen of gauges and charts
// took it about twice as long to build. The picture is drawn in a view of
// its own units, fitted whole into its box and centred in it, as SVG's
// "xMidYMid meet" does; a text of the picture keeps its place and size in
// those units.

/** A box in pixels, from the corner of the element the texts are placed in. */
export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** A text of the picture: centred across it, its baseline at `y` units, `size` units high. */
export interface PictureText {
  y: number;
  size: number;
}

// Where the baseline lies in a line as high as the font, from its top.
const BASELINE = 0.85;

/** How a picture of `viewWidth` × `viewHeight` units is fitted into a box: the pixels of one unit, and the picture's top. */
function fitted(box: Box, viewWidth: number, viewHeight: number): { scale: number; top: number } {
  const scale = Math.max(0, Math.min(box.width / viewWidth, box.height / viewHeight));
  return { scale, top: box.top + (box.height - viewHeight * scale) / 2 };
}

/** Where a text of the picture stands in pixels: across the box, from its top, in its font size. */
export function pictureTextPlace(box: Box, viewWidth: number, viewHeight: number, text: PictureText) {
  const { scale, top } = fitted(box, viewWidth, viewHeight);
  const fontSize = text.size * scale;
  return { left: box.left, width: box.width, top: top + text.y * scale - BASELINE * fontSize, fontSize };
}

/** The box inside a widget's frame (its 1px border) and `inset` pixels more on every side. */
export function insideFrame(width: number, height: number, inset: number): Box {
  const edge = 1 + inset;
  return { left: inset, top: inset, width: Math.max(0, width - 2 * edge), height: Math.max(0, height - 2 * edge) };
}
