import { ZOOM_STEP, zoomLabel } from '../model/canvasGeometry';
import { useDesignerStore } from '../store';
import { selectZoom } from './selectors';

interface CanvasToolbarProps {
  gridOn: boolean;
  snapOn: boolean;
  onToggleGrid(): void;
  onToggleSnap(): void;
}

export function CanvasToolbar({ gridOn, snapOn, onToggleGrid, onToggleSnap }: CanvasToolbarProps) {
  const zoom = useDesignerStore(selectZoom);
  const setZoom = useDesignerStore((state) => state.setZoom);
  return (
    <div className="canvas-toolbar">
      <button className="canvas-toolbar-btn" title="Zoom Out" onClick={() => setZoom(zoom - ZOOM_STEP)}>
        -
      </button>
      <span className="canvas-toolbar-label">{zoomLabel(zoom)}</span>
      <button className="canvas-toolbar-btn" title="Zoom In" onClick={() => setZoom(zoom + ZOOM_STEP)}>
        +
      </button>
      <button className="canvas-toolbar-btn" title="Reset Zoom" onClick={() => setZoom(1)}>
        Reset
      </button>
      <div className="canvas-toolbar-sep" />
      <button
        className={gridOn ? 'canvas-toolbar-btn active' : 'canvas-toolbar-btn'}
        title="Toggle Grid"
        onClick={onToggleGrid}
      >
        Grid
      </button>
      <button
        className={snapOn ? 'canvas-toolbar-btn active' : 'canvas-toolbar-btn'}
        title="Toggle Snap to Grid"
        onClick={onToggleSnap}
      >
        Snap
      </button>
    </div>
  );
}
