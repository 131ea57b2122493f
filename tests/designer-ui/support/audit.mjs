// Measurements of what a person can read and hit, taken inside the page.
// Each export is one self-contained function for `page.evaluate`, so the
// same checks run under any driver that can evaluate a function in the page.
// Each returns a list of findings, one line of text each, so a failing test
// names every misfit at once.

/**
 * Every visible text below its contrast minimum: text nodes, SVG texts, the
 * values and placeholders of fields. A text's colour is composed with the
 * opacity of its element and its ancestors over the background it stands
 * on (the nearest opaque background, with the translucent ones above it).
 * Disabled controls are left out, as the contrast rule of accessibility
 * guidelines leaves inactive controls out. Large text (24px, or 18.66px
 * bold) needs 3:1, the rest 4.5:1. `measure` picks the texts, the
 * placeholders, or both; or 'focus', the focused element's mark instead:
 * an outline of 2px or more, or for the properties fields, marked by their
 * border, that border, at 3:1 against what it is drawn on.
 */
export function lowContrastTexts({ measure = ['texts', 'placeholders'] } = {}) {
  // Any CSS colour (rgb, oklab, color-mix, …) as the canvas paints it.
  const paint = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  const parse = (colour) => {
    paint.clearRect(0, 0, 1, 1);
    paint.fillStyle = '#0000';
    paint.fillStyle = colour;
    paint.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = paint.getImageData(0, 0, 1, 1).data;
    return { r, g, b, a: a / 255 };
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const [R, G, B] = [r, g, b].map((value) => {
      const c = value / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * R + 0.7152 * G + 0.0722 * B;
  };
  const ratio = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  const backgroundOf = (element) => {
    const layers = [];
    for (let box = element; box; box = box.parentElement) {
      const colour = parse(getComputedStyle(box).backgroundColor);
      if (colour.a > 0) layers.push(colour);
      if (colour.a >= 1) break;
    }
    return layers.reduceRight((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const opacityOf = (element) => {
    let opacity = 1;
    for (let box = element; box; box = box.parentElement) opacity *= Number(getComputedStyle(box).opacity);
    return opacity;
  };
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
  };
  const inactive = (element) => element.closest(':disabled') !== null;
  const describe = (element, text) =>
    `${element.tagName.toLowerCase()}${element.className && typeof element.className === 'string' ? '.' + element.className.trim().split(/\s+/).join('.') : ''} "${text.trim().slice(0, 30)}"`;
  const findings = [];
  if (measure.includes('focus')) {
    const element = document.activeElement;
    if (element === null || element === document.body) return ['nothing has the focus'];
    const style = getComputedStyle(element);
    const bordered = element.matches('.prop-input, .prop-input-sm');
    const width = parseFloat(bordered ? style.borderTopWidth : style.outlineWidth);
    const shown = bordered || (style.outlineStyle !== 'none' && width >= 2);
    // The outline stands outside the element, on its parent's background.
    const found = shown
      ? ratio(parse(bordered ? style.borderTopColor : style.outlineColor), backgroundOf(element.parentElement))
      : 0;
    return found >= 3
      ? []
      : [
          `${describe(element, element.textContent)} ${shown ? `marks its focus at ${found.toFixed(2)}:1` : 'shows no focus'}`,
        ];
  }
  const check = (element, text, colour) => {
    if (!shown(element) || inactive(element)) return;
    const style = getComputedStyle(element);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const background = backgroundOf(element);
    const ink = parse(colour);
    const seen = over({ ...ink, a: ink.a * opacityOf(element) }, background);
    const found = ratio(seen, background);
    if (found < (large ? 3 : 4.5)) findings.push(`${describe(element, text)} ${found.toFixed(2)}:1`);
  };

  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const parents = new Set();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() !== '' && node.parentElement) parents.add(node.parentElement);
  }
  for (const element of measure.includes('texts') ? parents : []) {
    const text = [...element.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE)
      .map((node) => node.textContent)
      .join('');
    if (text.trim() === '' || element.closest('select') || element.closest('option')) continue;
    const svgText = element.closest('svg text');
    check(element, text, svgText ? getComputedStyle(svgText).fill : getComputedStyle(element).color);
  }
  for (const field of document.querySelectorAll(
    'input:not([type=checkbox]):not([type=color]):not([type=hidden]), select',
  )) {
    if (field.tagName === 'SELECT') {
      const option = field.selectedOptions[0];
      if (option && measure.includes('texts')) check(field, option.text, getComputedStyle(field).color);
    } else if (field.value !== '') {
      if (measure.includes('texts')) check(field, field.value, getComputedStyle(field).color);
    } else if (field.placeholder && measure.includes('placeholders')) {
      check(field, field.placeholder, getComputedStyle(field, '::placeholder').color);
    }
  }
  return findings;
}

/**
 * The controls under `rootSelector` that a person cannot hit or reach whole,
 * as { small, unreachable }.
 *
 * The controls: buttons, fields, switches, tabs, the clickable rows and
 * chips, and every element that shows the pointer cursor on its own (one
 * whose parent shows another) or with a tooltip. A field inside a label is
 * reached through the whole label. The canvas's widgets are left out: they
 * are drawn at the user's sizes.
 *
 * Small: a side shorter than `minimum` pixels. Unreachable: once scrolled
 * into view, the control's box must lie inside the viewport and inside every
 * box that clips it, and the point at its centre must hit it (or something
 * inside it), not a neighbour drawn over it. Besides, a button's or a
 * title's text must stay on one line, and text that is cut must be cut with
 * an ellipsis and carry its whole text as a tooltip.
 */
export function controlFindings({ rootSelector, minimum = 24 }) {
  const SELECTOR = [
    'button',
    'input:not([type=hidden])',
    'select',
    'textarea',
    '[role=button]',
    '[role=switch]',
    '[role=tab]',
    '.screen-tab',
    '.screen-tab-close',
    '.sidebar-header',
    '.language-chip',
    '.template-item',
    '.widget-palette-item',
    '.plc-variable-row',
    '.plc-tag-row',
  ].join(',');
  const root = document.querySelector(rootSelector);
  const found = new Set(root.querySelectorAll(SELECTOR));
  for (const element of root.querySelectorAll('*')) {
    if (getComputedStyle(element).cursor !== 'pointer') continue;
    const parentCursor = element.parentElement ? getComputedStyle(element.parentElement).cursor : '';
    if (parentCursor !== 'pointer' || element.hasAttribute('title')) found.add(element);
  }
  const controls = [...found]
    .map((element) => element.closest('label') ?? element)
    .filter((element, index, all) => all.indexOf(element) === index)
    .filter((element) => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && !element.closest('.canvas-drop-zone');
    });
  const nameOf = (element) => {
    const label = (element.getAttribute('aria-label') ?? element.getAttribute('title') ?? element.textContent ?? '')
      .trim()
      .slice(0, 30);
    const classes =
      typeof element.className === 'string' && element.className.trim() !== ''
        ? '.' + element.className.trim().split(/\s+/).join('.')
        : '';
    return `${element.tagName.toLowerCase()}${classes} "${label || element.getAttribute('placeholder') || ''}"`;
  };

  const small = controls.flatMap((element) => {
    const box = element.getBoundingClientRect();
    return box.width + 0.5 < minimum || box.height + 0.5 < minimum
      ? [`${nameOf(element)} ${Math.round(box.width)}×${Math.round(box.height)}`]
      : [];
  });

  const clipOf = (element) => {
    let clip = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
    for (let box = element.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const rect = box.getBoundingClientRect();
      clip = {
        left: Math.max(clip.left, rect.left + box.clientLeft),
        top: Math.max(clip.top, rect.top + box.clientTop),
        right: Math.min(clip.right, rect.left + box.clientLeft + box.clientWidth),
        bottom: Math.min(clip.bottom, rect.top + box.clientTop + box.clientHeight),
      };
    }
    return clip;
  };
  const inside = (box, clip) =>
    box.left >= clip.left - 0.5 &&
    box.top >= clip.top - 0.5 &&
    box.right <= clip.right + 0.5 &&
    box.bottom <= clip.bottom + 0.5;
  const unreachable = [];
  for (const element of controls) {
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const box = element.getBoundingClientRect();
    if (!inside(box, clipOf(element))) {
      unreachable.push(`${nameOf(element)} is cut off`);
      continue;
    }
    if (element.parentElement && !inside(box, element.parentElement.getBoundingClientRect())) {
      unreachable.push(`${nameOf(element)} sticks out of its ${nameOf(element.parentElement)}`);
    }
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    if (hit === null || !(element === hit || element.contains(hit)))
      unreachable.push(`${nameOf(element)} is covered by ${hit ? nameOf(hit) : 'nothing'}`);
  }
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (node.textContent.trim() === '' || element.closest('option, select, .canvas-drop-zone')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const lines = new Set(
      [...range.getClientRects()].filter((rect) => rect.width > 0).map((rect) => Math.round(rect.top)),
    );
    if (lines.size === 0) continue;
    const style = getComputedStyle(element);
    const oneLine =
      element.closest('button, .sidebar-header, .language-chip, .screen-tab') || style.textTransform === 'uppercase';
    if (oneLine && lines.size > 1) unreachable.push(`"${node.textContent.trim()}" wraps onto ${lines.size} lines`);
    const cut =
      style.display !== 'inline' && style.overflowX !== 'visible' && element.scrollWidth > element.clientWidth + 1;
    const tooltip = element.closest('[title]')?.title ?? '';
    if (cut && !(style.textOverflow === 'ellipsis' && tooltip.includes(element.textContent))) {
      unreachable.push(`"${node.textContent.trim()}" is cut without an ellipsis and its tooltip`);
    }
  }
  return { small, unreachable };
}

/**
 * The sidebar sections whose content does not fit their own box, or that
 * overlap the section below.
 */
export function crampedSections(sectionSelector) {
  const sections = [...document.querySelectorAll(sectionSelector)];
  const findings = [];
  sections.forEach((section, index) => {
    const title = section.firstElementChild?.textContent.trim() ?? `section ${index}`;
    if (section.scrollHeight > section.clientHeight + 1)
      findings.push(`${title}: content ${section.scrollHeight}px in ${section.clientHeight}px`);
    const next = sections[index + 1];
    if (next && section.getBoundingClientRect().bottom > next.getBoundingClientRect().top + 0.5)
      findings.push(`${title} overlaps the next section`);
  });
  return findings;
}

/**
 * The texts of each bound widget preview that the variable label along the
 * frame's bottom covers.
 */
export function textsUnderVariableLabels() {
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  return [...document.querySelectorAll('.canvas-widget')].flatMap((frame) => {
    const label = frame.querySelector('.widget-var-label');
    if (!label) return [];
    const box = label.getBoundingClientRect();
    const others = [...frame.querySelectorAll('span, div, text')].filter(
      (element) =>
        element !== label &&
        !label.contains(element) &&
        element.children.length === 0 &&
        element.textContent.trim() !== '',
    );
    return others
      .filter((element) => overlap(element.getBoundingClientRect(), box))
      .map(
        (element) =>
          `${frame.querySelector('[class^=widget-preview-]')?.className}: "${element.textContent.trim()}" under the variable label`,
      );
  });
}
