const PREVIEW_SANDBOX = 'allow-scripts allow-same-origin allow-pointer-lock';

interface PreviewModalProps {
  html: string;
  onClose(): void;
}

/** The exported runtime page in a sandboxed frame over the designer. */
export function PreviewModal({ html, onClose }: PreviewModalProps) {
  return (
    <div className="preview-modal" onClick={onClose}>
      <div className="preview-frame" onClick={(event) => event.stopPropagation()}>
        <div className="preview-toolbar">
          <span>Live Preview</span>
          <button className="preview-close" title="Close (Esc)" onClick={onClose}>
            {'\u00d7'}
          </button>
        </div>
        <iframe title="HMI Live Preview" srcDoc={html} sandbox={PREVIEW_SANDBOX} />
      </div>
    </div>
  );
}
