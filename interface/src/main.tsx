import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { exposeForAutomation } from './shell/automation';
import { ensureStylesheets } from './shell/stylesheetFallback';
import { App } from './shell/App';
import { ThemeService } from './shell/ThemeService';
import './shell/app.css';

// Before the first frame, so a dark theme never flashes light.
ThemeService.start();
ensureStylesheets();
exposeForAutomation();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
