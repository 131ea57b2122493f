import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { liveLook } from '../../model/liveLook';
import type { HmiWidget, WidgetType } from '../../model/types';
import { previewFor } from './previewRegistry';

function widget(type: WidgetType, changes: Partial<HmiWidget> = {}): HmiWidget {
  return {
    id: 'w1',
    type,
    x: 0,
    y: 0,
    width: 100,
    height: 100,
    label: 'Label',
    variableName: '',
    min: 0,
    max: 100,
    color: '#123456',
    fontSize: 14,
    ...changes,
  };
}

function render(w: HmiWidget, value?: unknown): Markup {
  const Preview = previewFor(w.type)!;
  return parse(renderToStaticMarkup(<Preview widget={w} value={value} />));
}

// A tiny reader over the rendered markup, enough to ask for one element's
// attributes or text without a DOM in the test runner.
interface Markup {
  html: string;
  attr(selectorTag: string, attribute: string): string | undefined;
  count(needle: string): number;
}

function parse(html: string): Markup {
  return {
    html,
    attr(tag, attribute) {
      const match = new RegExp(`<${tag}\\b[^>]*\\b${attribute}="([^"]*)"`).exec(html);
      return match?.[1];
    },
    count(needle) {
      return html.split(needle).length - 1;
    },
  };
}

describe('GaugePreview', () => {
  it.each([
    [50, '#22c55e'],
    [80, '#eab308'],
    [95, '#ef4444'],
    [150, '#ef4444'],
  ])('draws the value arc of %s in %s', (value, color) => {
    const markup = render(widget('gauge', { variableName: 'v' }), value);
    expect(markup.html).toMatch(new RegExp(`class="gauge-value-arc"[^>]*stroke="${color}"`));
  });

  it('covers the whole track from 100 on and draws no arc at 0 or below', () => {
    expect(render(widget('gauge'), 100).html).toContain('d="M10,55 A40,40 0 0,1 90,55" fill="none" stroke="#ef4444"');
    expect(render(widget('gauge'), 0).html).not.toContain('gauge-value-arc');
    expect(render(widget('gauge'), -3).html).not.toContain('gauge-value-arc');
  });

  it('shows "--" and no arc for a boolean or text value, and a ratio for min equal to max', () => {
    for (const value of [true, 'abc', undefined]) {
      const markup = render(widget('gauge', { variableName: 'v' }), value);
      expect(markup.html).toContain('>--</span>');
      expect(markup.html).not.toContain('gauge-value-arc');
    }
    expect(render(widget('gauge', { min: 10, max: 10 }), 10.5).html).toMatch(/0 0,1 50(\.\d+)?,15"/);
  });

  it('writes the value with the widget data type', () => {
    expect(render(widget('gauge', { dataType: 'REAL' }), 2.5).html).toContain('>2.5</span>');
    expect(render(widget('gauge'), 2.5).html).toContain('>3</span>');
  });
});

describe('IndicatorPreview and ButtonPreview', () => {
  it.each<[unknown, string]>([
    [2, '#666'],
    ['yes', '#666'],
    [undefined, '#666'],
    ['true', '#4ade80'],
    [1, '#4ade80'],
  ])('an indicator with %s is filled %s', (value, fill) => {
    expect(render(widget('indicator', { color: '#ff0000' }), value).attr('circle', 'fill')).toBe(fill);
  });

  it('colours a button face by its value', () => {
    expect(render(widget('button', { color: '#ff0000' })).html).toContain('background:#3b82f6');
    expect(render(widget('button', { color: '#ff0000', variableName: 'b' }), true).html).toContain(
      'background:#ff0000',
    );
    expect(render(widget('button', { color: '#ff0000', variableName: 'b' }), 0).html).toContain('background:#3b82f6');
  });

  it('shows a bound button variable once', () => {
    expect(render(widget('button', { variableName: 'motor_start' })).count('motor_start')).toBe(1);
  });
});

describe('SliderPreview', () => {
  it('places the knob by the ratio and shows the value', () => {
    const markup = render(widget('slider', { variableName: 's' }), 50);
    expect(markup.attr('circle', 'cx')).toBe('50');
    expect(markup.html).toContain('<span class="slider-value">50</span>');
    expect(render(widget('slider'), 'x').html).toContain('<span class="slider-value">--</span>');
  });
});

describe('ChartPreview', () => {
  it.each<[Partial<HmiWidget>, unknown, string]>([
    [{ variableName: 'fresh_chart' }, 4, 'waiting for data'],
    [{ variableName: 'fresh_chart' }, true, 'waiting for data'],
    [{}, undefined, 'unbound'],
  ])('%j with %s shows %s', (changes, value, note) => {
    expect(render(widget('chart', changes), value).html).toContain(`>${note}</span>`);
  });
});

describe('TextPreview', () => {
  it('shows the variable name twice while bound without a value', () => {
    const markup = render(widget('text', { variableName: 'temp', color: '#abcdef', fontSize: 20 }));
    expect(markup.html).toContain('<span style="font-size:20px;color:#abcdef">temp</span>');
    expect(markup.html).toContain('font-size:9px;color:var(--text-on-dark-muted);margin-top:2px">temp</span>');
  });

  it('shows the value as text, false included, and the label while unbound', () => {
    expect(render(widget('text', { variableName: 'flag' }), false).html).toContain('>false</span>');
    expect(render(widget('text')).html).toContain('>Label</span>');
  });
});

describe('liveLook', () => {
  // Two live values have the same look exactly when the preview draws the
  // same markup for both, so a widget kept at the older value shows the same.
  it.each<[string, WidgetType, Partial<HmiWidget>, unknown, unknown, 'same' | 'different']>([
    ['a gauge moved far below its text and a hundredth of a unit', 'gauge', {}, 50, 50.001, 'same'],
    ['a gauge moved by one', 'gauge', {}, 50, 51, 'different'],
    ['a REAL gauge whose arc moves under the same text', 'gauge', { dataType: 'REAL' }, 50.01, 50.04, 'different'],
    ['a gauge past its top under the same text', 'gauge', {}, 119.8, 120.2, 'same'],
    ['a gauge below its bottom under the same text', 'gauge', {}, -5.2, -4.8, 'same'],
    ['a gauge with a value and without', 'gauge', {}, 0, undefined, 'different'],
    ['a slider moved far below a hundredth of a unit', 'slider', {}, 20, 20.0001, 'same'],
    ['a slider moved by a tenth', 'slider', { dataType: 'REAL' }, 20, 20.1, 'different'],
    ['a lamp on by 1 and by true', 'indicator', {}, 1, true, 'same'],
    ['a lamp on and off', 'indicator', {}, 1, 2, 'different'],
    ['a button off by a text and by 0', 'button', {}, 'x', 0, 'same'],
    [
      'a text of a REAL and of the number it stands for',
      'text',
      { variableName: 'v' },
      Math.fround(51.16),
      51.16,
      'same',
    ],
    ['a text of two values', 'text', { variableName: 'v' }, 'a', 'b', 'different'],
    ['a text without a value and with an empty one', 'text', { variableName: 'v' }, undefined, '', 'different'],
  ])('%s: %s', (_case, type, changes, first, second, expected) => {
    const shown = widget(type, changes);
    const sameMarkup = render(shown, first).html === render(shown, second).html;
    expect(sameMarkup ? 'same' : 'different').toBe(expected);
    expect(liveLook(shown, first) === liveLook(shown, second) ? 'same' : 'different').toBe(expected);
  });

  it('tells every new number of a chart from the last, since the chart takes each into its history', () => {
    const chart = widget('chart', { variableName: 'trend' });
    expect(liveLook(chart, 1)).not.toBe(liveLook(chart, 1.0001));
    expect(liveLook(chart, true)).toBe(liveLook(chart, 'x'));
  });
});
