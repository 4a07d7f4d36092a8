// Notifications. Success notifications are raised by many actions but are never
// shown; the notification area filters them out (see Notifications.tsx as well).
import { toast, type ToastContent } from 'react-toastify';

export type NotificationKind = 'success' | 'info' | 'warning' | 'error';

export interface NotifyOptions {
  /** Milliseconds before it closes, when not the usual 3,000. */
  autoClose?: number;
  /** Raising a notification with the id of one still shown does not show a second. */
  id?: string;
}

function show(kind: 'info' | 'warning' | 'error', message: ToastContent, options: NotifyOptions): void {
  toast[kind](message, {
    ...(options.autoClose !== undefined && { autoClose: options.autoClose }),
    ...(options.id !== undefined && { toastId: options.id }),
  });
}

export const notify = {
  info(message: ToastContent, options: NotifyOptions = {}): void {
    show('info', message, options);
  },
  warning(message: ToastContent, options: NotifyOptions = {}): void {
    show('warning', message, options);
  },
  error(message: ToastContent, options: NotifyOptions = {}): void {
    show('error', message, options);
  },
  success(_message: ToastContent, _options: NotifyOptions = {}): void {},
};
