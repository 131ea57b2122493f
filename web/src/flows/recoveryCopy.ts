import { UNTITLED_PROJECT, restoreUnsavedChanges } from './messages';
import { baseNameOf } from './paths';
import { type ProjectDocument, parseProjectFile, readProjectFile, serializeProjectFile } from './projectFile';

/**
 * The copy of unsaved work that outlives the page: the project text as a save
 * would write it, the file it belongs to and when it was taken. It is kept in
 * the page's local storage under RECOVERY_KEY.
 */
export interface RecoveryCopy {
  savedAt: number;
  projectPath: string | null;
  project: string;
}

export const RECOVERY_KEY = 'tesarin-hmi.recovery';

export type RecoverableState = ProjectDocument & { projectPath: string | null };

export function makeRecoveryCopy(state: RecoverableState, savedAt: number): string {
  const copy: RecoveryCopy = { savedAt, projectPath: state.projectPath, project: serializeProjectFile(state) };
  return JSON.stringify(copy);
}

/** The copy in text, or null when there is none or it is not one (cut short, another program's, an older form). */
export function readRecoveryCopy(text: string | null): RecoveryCopy | null {
  if (text === null) return null;
  let copy: unknown;
  try {
    copy = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof copy !== 'object' || copy === null) return null;
  const { savedAt, projectPath, project } = copy as Partial<RecoveryCopy>;
  if (typeof savedAt !== 'number' || !Number.isFinite(savedAt) || typeof project !== 'string') return null;
  if (projectPath !== null && typeof projectPath !== 'string') return null;
  return { savedAt, projectPath, project };
}

/** The store's project keys and path from a copy, or null when its project does not read as one. */
export function recoveredState(copy: RecoveryCopy): RecoverableState | null {
  let parsed: ReturnType<typeof parseProjectFile>;
  try {
    parsed = parseProjectFile(copy.project);
  } catch {
    return null;
  }
  if ('misfit' in parsed) return null;
  return { ...readProjectFile(parsed.document), projectPath: copy.projectPath };
}

/** The copy's time of day on the local clock, as HH:MM. */
function clockTime(milliseconds: number): string {
  const time = new Date(milliseconds);
  const twoDigits = (value: number) => String(value).padStart(2, '0');
  return `${twoDigits(time.getHours())}:${twoDigits(time.getMinutes())}`;
}

/** The question that offers the copy back, naming the project by its file's name. */
export function restoreQuestion(copy: RecoveryCopy): string {
  const project = copy.projectPath === null ? UNTITLED_PROJECT : baseNameOf(copy.projectPath) || copy.projectPath;
  return restoreUnsavedChanges(project, clockTime(copy.savedAt));
}
