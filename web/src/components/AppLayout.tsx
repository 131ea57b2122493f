import { useCallback, useEffect, useState } from 'react';
import { listen } from '../bridge';
import { checkForUpdateAtStart, openPreview } from '../flows';
import { isEditableTarget, shortcutFor } from '../model/keyboard';
import { useDesignerStore } from '../store';
import { CanvasArea } from './CanvasArea';
import { LeftSidebar } from './LeftSidebar';
import { PreviewModal } from './PreviewModal';
import { PropertiesPanel } from './PropertiesPanel';
import { RegionBoundary } from './RegionBoundary';
import { ScreenTabs } from './ScreenTabs';
import { Toast } from './Toast';
import { Toolbar } from './Toolbar';
import { useFocusRescue } from './useFocusRescue';
import { selectSelectedWidgetId, selectTheme } from './selectors';

const DEEP_LINK_EVENT = 'deep-link';
const SCADA_PARAMETER = 'scada';
// The canvas notice fills the canvas's place between the sidebars.
const CANVAS_NOTICE = { flex: 1 } as const;

// The update check runs once per start of the page, also where a development
// build mounts the root twice; its notice appears only while the layout is shown.
let updateCheckStarted = false;
let layoutShown = false;

function useUpdateCheckAtStart() {
  useEffect(() => {
    layoutShown = true;
    if (!updateCheckStarted) {
      updateCheckStarted = true;
      void checkForUpdateAtStart(useDesignerStore.getState().showToast, () => layoutShown);
    }
    return () => {
      layoutShown = false;
    };
  }, []);
}

function useThemeAttribute() {
  const theme = useDesignerStore(selectTheme);
  useEffect(() => {
    document.documentElement.setAttribute('data-theme', theme);
  }, [theme]);
}

/** A URL opened with the app's scheme may carry a new SCADA base address. */
function scadaAddressOfDeepLink(payload: unknown): string | null {
  try {
    const address = new URL(String(payload)).searchParams.get(SCADA_PARAMETER);
    return address === null || address === '' ? null : address;
  } catch {
    return null;
  }
}

function useDeepLinks() {
  useEffect(() => {
    const subscription = listen<string>(DEEP_LINK_EVENT, (event) => {
      const address = scadaAddressOfDeepLink(event.payload);
      if (address !== null) useDesignerStore.getState().setScadaUrl(address);
    });
    // A shell that refuses the subscription leaves the designer without deep links.
    subscription.catch(() => undefined);
    return () => {
      void subscription.then((unlisten) => unlisten()).catch(() => undefined);
    };
  }, []);
}

function useLeavePageGuard() {
  useEffect(() => {
    function beforeUnload(event: BeforeUnloadEvent) {
      if (!useDesignerStore.getState().isDirty) return;
      event.preventDefault();
      event.returnValue = '';
    }
    window.addEventListener('beforeunload', beforeUnload);
    return () => window.removeEventListener('beforeunload', beforeUnload);
  }, []);
}

function useKeyboardShortcuts(previewOpen: boolean, closePreview: () => void) {
  const selectedWidgetId = useDesignerStore(selectSelectedWidgetId);
  useEffect(() => {
    function keyDown(event: KeyboardEvent) {
      const store = useDesignerStore.getState();
      const shortcut = shortcutFor(event, {
        hasSelection: selectedWidgetId !== null,
        hasClipboard: store.clipboard !== null,
        editableTarget: isEditableTarget(event.target),
      });
      if (shortcut === null) return;
      if (shortcut.preventDefault) event.preventDefault();
      switch (shortcut.command) {
        case 'save':
          void store.saveProject();
          break;
        case 'delete':
          store.deleteWidget(selectedWidgetId!);
          break;
        case 'escape':
          if (previewOpen) closePreview();
          else store.selectWidget(null);
          break;
        case 'undo':
          store.undo();
          break;
        case 'redo':
          store.redo();
          break;
        case 'copy':
          store.copyWidget(selectedWidgetId!);
          break;
        case 'paste':
          store.pasteWidget();
          break;
      }
    }
    window.addEventListener('keydown', keyDown);
    return () => window.removeEventListener('keydown', keyDown);
  }, [selectedWidgetId, previewOpen, closePreview]);
}

/** The designer page's root: toolbar, screen tabs, sidebars, canvas, preview and notification. */
export function AppLayout() {
  const [previewText, setPreviewText] = useState<string | null>(null);
  const closePreview = useCallback(() => setPreviewText(null), []);

  useThemeAttribute();
  useDeepLinks();
  useLeavePageGuard();
  useKeyboardShortcuts(previewText !== null, closePreview);
  useUpdateCheckAtStart();
  useFocusRescue();

  // Each region draws behind its own boundary, so a value that makes one of
  // them throw never takes the toolbar, and with it Save, off the page.
  return (
    <div className="app-layout">
      <RegionBoundary region="The toolbar">
        <Toolbar onPreview={() => void openPreview(useDesignerStore.getState, setPreviewText)} />
      </RegionBoundary>
      <RegionBoundary region="The screen tabs">
        <ScreenTabs />
      </RegionBoundary>
      <div className="main-content">
        <RegionBoundary region="The sidebar">
          <LeftSidebar />
        </RegionBoundary>
        <RegionBoundary region="The canvas" style={CANVAS_NOTICE}>
          <CanvasArea />
        </RegionBoundary>
        <div className="sidebar-right">
          <RegionBoundary region="The properties panel">
            <PropertiesPanel />
          </RegionBoundary>
        </div>
      </div>
      {previewText !== null && (
        <RegionBoundary region="The preview">
          <PreviewModal html={previewText} onClose={closePreview} />
        </RegionBoundary>
      )}
      <RegionBoundary region="The notification">
        <Toast />
      </RegionBoundary>
    </div>
  );
}
