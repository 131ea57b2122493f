// The store's own records: what the page shows about itself rather than the
// project it edits.

export type NotificationKind = 'error' | 'success' | 'info';

export interface Notification {
  id: number;
  kind: NotificationKind;
  message: string;
}

export type Theme = 'dark' | 'light';
