import { Component, type CSSProperties, type ReactNode } from 'react';
import { failureText } from '../flows/failureText';

const TRY_AGAIN = 'Try again';
const cannotDraw = (region: string, error: string) => `${region} could not be drawn: ${error}`;

const NOTICE: CSSProperties = { padding: '10px 12px', fontSize: 12, color: 'var(--danger)' };

interface RegionBoundaryProps {
  /** The region as the notice names it, for example "The canvas". */
  region: string;
  /** How the notice takes the region's place in the layout. */
  style?: CSSProperties;
  children: ReactNode;
}

interface RegionBoundaryState {
  failure: string | null;
}

/**
 * One region of the layout. React unmounts everything up to the nearest
 * boundary when a component throws while drawing, so each region has its
 * own: the failing one shows a short notice in its place while the toolbar,
 * the other regions and the project in the store carry on. "Try again" draws
 * the region anew, for when the project has changed since.
 */
export class RegionBoundary extends Component<RegionBoundaryProps, RegionBoundaryState> {
  state: RegionBoundaryState = { failure: null };

  static getDerivedStateFromError(failure: unknown): RegionBoundaryState {
    return { failure: failureText(failure) };
  }

  render() {
    const { failure } = this.state;
    if (failure === null) return this.props.children;
    return (
      <div role="alert" className="region-failure" style={{ ...NOTICE, ...this.props.style }}>
        <div>{cannotDraw(this.props.region, failure)}</div>
        <button className="prop-btn" style={{ marginTop: 8 }} onClick={() => this.setState({ failure: null })}>
          {TRY_AGAIN}
        </button>
      </div>
    );
  }
}
