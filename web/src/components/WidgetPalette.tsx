import { DRAG_WIDGET_TYPE, WIDGET_PALETTE } from '../model/palette';

/** The palette: widgets come from it by dragging only, a click adds nothing. */
export function WidgetPalette() {
  return (
    <div>
      {WIDGET_PALETTE.map((entry) => (
        <div
          key={entry.type}
          className="widget-palette-item"
          draggable
          onDragStart={(event) => {
            event.dataTransfer.setData(DRAG_WIDGET_TYPE, entry.type);
            event.dataTransfer.effectAllowed = 'copy';
          }}
        >
          <div className="widget-palette-icon">{entry.icon}</div>
          <span>{entry.label}</span>
        </div>
      ))}
    </div>
  );
}
