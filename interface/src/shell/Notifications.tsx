import { ToastContainer, type ToastClassName } from 'react-toastify';
import { useTheme } from './ThemeService';

export const NOTIFICATION_TIME_MS = 3000;

// Success notifications are filtered out here too, for any raised past `notify`.
const toastClassName: ToastClassName = (context) => {
  const base = context?.defaultClassName ?? '';
  return context?.type === 'success' ? `${base} qn-toast-filtered` : base;
};

export function Notifications() {
  const theme = useTheme();
  return (
    <div className="qn-toast-area" data-testid="toast-area">
      <ToastContainer
        position="top-right"
        newestOnTop
        autoClose={NOTIFICATION_TIME_MS}
        pauseOnHover
        pauseOnFocusLoss
        closeOnClick
        draggable
        hideProgressBar={false}
        theme={theme}
        toastClassName={toastClassName}
      />
    </div>
  );
}
