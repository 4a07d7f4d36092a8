// Notifications. Success notifications are raised by many actions but are never
// shown; the notification area filters them out (see Notifications.tsx as well).
import { toast, type ToastContent } from 'react-toastify';

export type NotificationKind = 'success' | 'info' | 'warning' | 'error';

export const notify = {
  info(message: ToastContent): void {
    toast.info(message);
  },
  warning(message: ToastContent): void {
    toast.warning(message);
  },
  error(message: ToastContent): void {
    toast.error(message);
  },
  success(_message: ToastContent): void {},
};
