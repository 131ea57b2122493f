// A designer with every sidebar section open and filled the way an hour's
// work fills it, made by mouse clicks and typing: a connected PLC bridge of
// four variables, a tag, two alarm rules, three languages and widgets of
// every type on the canvas; or one opened from a project file.
import { openDesigner } from '../harness/designer.mjs';

export const FOUR_VARIABLES = [
  { name: 'Motor_Speed', type: 'REAL', value: 1450.5 },
  { name: 'Tank_Level', type: 'REAL', value: 62.5 },
  { name: 'Pump_Running', type: 'BOOL', value: true },
  { name: 'High_Temp_alarm', type: 'BOOL', value: false },
];

export const WIDGET_TYPES = ['gauge', 'button', 'indicator', 'text', 'slider', 'chart'];

export function section(page, title) {
  return page.locator('.sidebar-header', { hasText: title });
}

/** Clicks a section's header when the section is collapsed. */
export async function expand(page, title) {
  const header = section(page, title);
  if ((await header.textContent()).startsWith('\u25b8')) await header.click();
}

export async function addTagOf(page, variable) {
  await page.locator('.plc-variable-row', { hasText: variable }).click();
  await page.getByRole('button', { name: '+ Add as Tag' }).click();
}

export async function addAlarmRule(page, variable, message = '') {
  await page.getByRole('button', { name: '+ Add', exact: true }).click();
  await page.locator('.alarm-form input[placeholder="Or type variable name..."]').click();
  await page.keyboard.type(variable);
  if (message !== '') {
    await page.locator('.alarm-form input[placeholder="Custom message (optional)"]').click();
    await page.keyboard.type(message);
  }
  await page.locator('.alarm-form').getByRole('button', { name: 'Add', exact: true }).click();
}

/** Switches the designer to the theme ('dark' or 'light') with the toolbar's theme button, if it is not on it. */
export async function setTheme(page, theme) {
  if ((await page.getAttribute('html', 'data-theme')) !== theme)
    await page.locator('.toolbar .toolbar-btn').first().click();
}

export async function addLanguage(page, code) {
  await page.getByRole('button', { name: '+ Add Language' }).click();
  await page.keyboard.type(code);
  await page.keyboard.press('Enter');
}

/** Binds the selected widget by typing a variable name into its Variable field. */
export async function bindSelected(page, variable) {
  await page.getByPlaceholder('e.g. motor_speed').click();
  await page.keyboard.type(variable);
}

/** One widget of each type, each bound, at its default size, in two rows. */
export async function dropEveryWidget(page, designer) {
  for (const [index, type] of WIDGET_TYPES.entries()) {
    await designer.drop(type, 20 + (index % 3) * 330, 20 + Math.floor(index / 3) * 260);
    await bindSelected(page, 'Some_Variable');
  }
  await page.keyboard.press('Escape');
}

/**
 * Every section open: the PLC connected with a tag and a selected variable,
 * two alarm rules, three languages.
 */
export async function fillEverySection(page, connect) {
  await connect();
  await addTagOf(page, 'Motor_Speed');
  await page.locator('.plc-variable-row', { hasText: 'Tank_Level' }).click();
  for (const title of ['Templates', 'Alarms', 'Access Control', 'Languages']) await expand(page, title);
  await addAlarmRule(page, 'High_Temp_alarm', 'Temperature above limit');
  await addAlarmRule(page, 'Pump_Overload_alarm');
  for (const code of ['de', 'fr', 'ja']) await addLanguage(page, code);
}

/** A designer holding `project`, opened as a user opens a file from `path`. */
export async function openProject(session, project, path) {
  const opened = await openDesigner(session.context, session.baseUrl);
  const { page, shell } = opened;
  shell.on('plugin:dialog|open', () => path).on('load_project_data', () => JSON.stringify(project));
  await page.getByRole('button', { name: 'Open', exact: true }).click();
  await page.locator('.toast', { hasText: 'Opened' }).click();
  return opened;
}
