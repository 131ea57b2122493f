import { useRef, useState, type DragEvent } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { CANVAS_HEIGHT, CANVAS_WIDTH, FRAME_MARGIN, canvasPoint } from '../model/canvasGeometry';
import { DRAG_WIDGET_TYPE } from '../model/palette';
import { snap } from '../model/snap';
import { isWidgetType, useDesignerStore, type DesignerStore } from '../store';
import { CanvasToolbar } from './CanvasToolbar';
import { CanvasWidget } from './CanvasWidget';
import { useCanvasDragPlace } from './dragHighlight';
import { selectActiveScreen, selectSelectedWidgetId, selectZoom } from './selectors';

const FALLBACK_BACKGROUND = '#1e1e2e';

// The area follows only which widgets the screen holds and its background;
// each widget follows its own record, so moving one redraws that one alone.
const selectWidgetIds = (state: DesignerStore) => selectActiveScreen(state)?.widgets.map((widget) => widget.id) ?? [];
const selectBackground = (state: DesignerStore) => selectActiveScreen(state)?.backgroundColor || FALLBACK_BACKGROUND;

export function CanvasArea() {
  const widgetIds = useDesignerStore(useShallow(selectWidgetIds));
  const background = useDesignerStore(selectBackground);
  const selectedWidgetId = useDesignerStore(selectSelectedWidgetId);
  const zoom = useDesignerStore(selectZoom);
  const [gridOn, setGridOn] = useState(true);
  const [snapOn, setSnapOn] = useState(true);
  const [dragPlace, dragFollowing] = useCanvasDragPlace();
  const tagTarget = dragPlace?.over === 'widget' ? dragPlace.widgetId : null;
  const zoneRef = useRef<HTMLDivElement>(null);

  // The zone takes a drag already as it enters, not only at the next
  // drag-over: the browser decides on what the page answered last, and a
  // drop that follows the enter at once would be refused.
  function zoneTakesDrag(event: DragEvent) {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  }

  function zoneDrop(event: DragEvent) {
    event.preventDefault();
    const type = event.dataTransfer.getData(DRAG_WIDGET_TYPE);
    if (!isWidgetType(type) || zoneRef.current === null) return;
    const { zoom: zoomNow, addWidget } = useDesignerStore.getState();
    const point = canvasPoint(event.clientX, event.clientY, zoneRef.current.getBoundingClientRect(), zoomNow);
    addWidget(type, snap(point.x, snapOn), snap(point.y, snapOn));
  }

  const zoneClasses = ['canvas-drop-zone', dragPlace?.over === 'zone' && 'drag-over', gridOn && 'show-grid']
    .filter(Boolean)
    .join(' ');
  return (
    <div className="canvas-area">
      <CanvasToolbar
        gridOn={gridOn}
        snapOn={snapOn}
        onToggleGrid={() => setGridOn((on) => !on)}
        onToggleSnap={() => setSnapOn((on) => !on)}
      />
      <div className="canvas-scroll-container">
        <div
          className="canvas-zoom-wrapper"
          style={{ width: CANVAS_WIDTH * zoom + 2 * FRAME_MARGIN, height: CANVAS_HEIGHT * zoom + 2 * FRAME_MARGIN }}
        >
          <div
            ref={zoneRef}
            className={zoneClasses}
            role="group"
            aria-label="Canvas"
            tabIndex={-1}
            data-focus-fallback
            style={{
              width: CANVAS_WIDTH,
              height: CANVAS_HEIGHT,
              // Unscaled at 100 %: WebKitGTK paints a scaled box's changes at
              // about twice the cost. The box keeps its own stacking order
              // either way, so a widget's z-index never lifts it above the page.
              transform: zoom === 1 ? undefined : `scale(${zoom})`,
              isolation: 'isolate',
              transformOrigin: '0 0',
              backgroundColor: background,
            }}
            onDragEnter={zoneTakesDrag}
            onDragOver={zoneTakesDrag}
            {...dragFollowing}
            onDrop={zoneDrop}
            onClick={(event) => {
              if (event.target === event.currentTarget) useDesignerStore.getState().selectWidget(null);
            }}
          >
            {widgetIds.length === 0 && (
              <div className="empty-canvas">
                <div className="empty-canvas-icon">+</div>
                <div className="empty-canvas-text">Drag widgets here</div>
              </div>
            )}
            {widgetIds.map((id) => (
              <CanvasWidget
                key={id}
                widgetId={id}
                selected={id === selectedWidgetId}
                isTagTarget={id === tagTarget}
                snapOn={snapOn}
              />
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}
