import type { NewWidget } from './types';

export interface WidgetTemplate {
  name: string;
  description: string;
  widgets: NewWidget[];
}

// Positions are absolute canvas units. The widgets carry no id (the store
// gives each one when it is added) and no data type (it stays automatic).
export const WIDGET_TEMPLATES: readonly WidgetTemplate[] = [
  {
    name: 'Motor Control',
    description: 'Start/stop with status',
    widgets: [
      { type: 'button', x: 20, y: 20, width: 100, height: 50, label: 'Start', variableName: 'motor_start', min: 0, max: 1, color: '#22c55e', fontSize: 14 },
      { type: 'button', x: 140, y: 20, width: 100, height: 50, label: 'Stop', variableName: 'motor_stop', min: 0, max: 1, color: '#ef4444', fontSize: 14 },
      { type: 'indicator', x: 260, y: 20, width: 60, height: 60, label: 'Running', variableName: 'motor_running', min: 0, max: 1, color: '#22c55e', fontSize: 12 },
      { type: 'gauge', x: 20, y: 120, width: 120, height: 120, label: 'Speed', variableName: 'motor_speed', min: 0, max: 3000, color: '#3b82f6', fontSize: 14 },
      { type: 'gauge', x: 160, y: 120, width: 120, height: 120, label: 'Current', variableName: 'motor_current', min: 0, max: 50, color: '#f59e0b', fontSize: 14 },
    ],
  },
  {
    name: 'Tank Level',
    description: 'Level monitoring with pump',
    widgets: [
      { type: 'gauge', x: 20, y: 20, width: 140, height: 140, label: 'Level', variableName: 'tank_level', min: 0, max: 100, color: '#3b82f6', fontSize: 16 },
      { type: 'indicator', x: 180, y: 20, width: 60, height: 60, label: 'High', variableName: 'level_high', min: 0, max: 1, color: '#ef4444', fontSize: 12 },
      { type: 'indicator', x: 260, y: 20, width: 60, height: 60, label: 'Low', variableName: 'level_low', min: 0, max: 1, color: '#f59e0b', fontSize: 12 },
      { type: 'button', x: 180, y: 100, width: 140, height: 50, label: 'Pump On/Off', variableName: 'pump_cmd', min: 0, max: 1, color: '#22c55e', fontSize: 14 },
      { type: 'slider', x: 20, y: 180, width: 300, height: 60, label: 'Setpoint', variableName: 'level_setpoint', min: 0, max: 100, color: '#8b5cf6', fontSize: 12 },
    ],
  },
  {
    name: 'Conveyor',
    description: 'Speed + jam + zones',
    widgets: [
      { type: 'gauge', x: 20, y: 20, width: 120, height: 120, label: 'Speed', variableName: 'conveyor_speed', min: 0, max: 100, color: '#3b82f6', fontSize: 14 },
      { type: 'indicator', x: 160, y: 20, width: 60, height: 60, label: 'Jammed', variableName: 'conveyor_jammed', min: 0, max: 1, color: '#ef4444', fontSize: 12 },
      { type: 'indicator', x: 20, y: 160, width: 60, height: 60, label: 'Zone 1', variableName: 'zone_1_active', min: 0, max: 1, color: '#22c55e', fontSize: 11 },
      { type: 'indicator', x: 100, y: 160, width: 60, height: 60, label: 'Zone 2', variableName: 'zone_2_active', min: 0, max: 1, color: '#22c55e', fontSize: 11 },
      { type: 'indicator', x: 180, y: 160, width: 60, height: 60, label: 'Zone 3', variableName: 'zone_3_active', min: 0, max: 1, color: '#22c55e', fontSize: 11 },
      { type: 'button', x: 160, y: 80, width: 100, height: 45, label: 'Start', variableName: 'conveyor_start', min: 0, max: 1, color: '#22c55e', fontSize: 14 },
      { type: 'button', x: 270, y: 80, width: 100, height: 45, label: 'Stop', variableName: 'conveyor_stop', min: 0, max: 1, color: '#ef4444', fontSize: 14 },
      { type: 'slider', x: 20, y: 240, width: 300, height: 60, label: 'Setpoint', variableName: 'conveyor_setpoint', min: 0, max: 100, color: '#8b5cf6', fontSize: 12 },
    ],
  },
  {
    name: 'Temp Control',
    description: 'PID + heater/cooler',
    widgets: [
      { type: 'text', x: 20, y: 20, width: 120, height: 40, label: 'Setpoint', variableName: 'temp_setpoint', min: 0, max: 200, color: '#f59e0b', fontSize: 16 },
      { type: 'gauge', x: 160, y: 10, width: 130, height: 130, label: 'Actual', variableName: 'temp_actual', min: 0, max: 200, color: '#ef4444', fontSize: 14 },
      { type: 'indicator', x: 20, y: 80, width: 60, height: 60, label: 'Heater', variableName: 'heater_on', min: 0, max: 1, color: '#ef4444', fontSize: 12 },
      { type: 'indicator', x: 90, y: 80, width: 60, height: 60, label: 'Cooler', variableName: 'cooler_on', min: 0, max: 1, color: '#3b82f6', fontSize: 12 },
      { type: 'gauge', x: 20, y: 160, width: 120, height: 120, label: 'PID Out', variableName: 'pid_output', min: 0, max: 100, color: '#8b5cf6', fontSize: 14 },
      { type: 'indicator', x: 160, y: 160, width: 70, height: 70, label: 'High Alarm', variableName: 'high_temp_alarm', min: 0, max: 1, color: '#ef4444', fontSize: 11 },
    ],
  },
];
