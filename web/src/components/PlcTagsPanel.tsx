import * as kit from './panelStyles';
import { PlcConnectionSection } from './PlcConnectionSection';
import { PlcVariableList } from './PlcVariableList';
import { TagList } from './TagList';

/** The PLC bridge address and connection, its live variables and the user's tags. */
export function PlcTagsPanel() {
  return (
    <div style={kit.panel}>
      <PlcConnectionSection />
      <PlcVariableList />
      <TagList />
    </div>
  );
}
