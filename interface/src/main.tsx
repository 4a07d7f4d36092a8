import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { exposeForAutomation } from './shell/automation';
import { App } from './shell/App';
import { LocaleService } from './shell/LocaleService';
import { ThemeService } from './shell/ThemeService';
// The editor fonts travel with the program: nothing is fetched from the network.
import '@fontsource/fira-code/400.css';
import '@fontsource/martian-mono/400.css';
import '@fontsource/geist-mono/400.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/source-code-pro/400.css';
import '@fontsource/roboto-mono/400.css';
import '@fontsource/geist-sans/400.css';
import './shell/app.css';
import './views/viewTheme.css';

// Before the first frame, so a dark theme never flashes light.
ThemeService.start();
LocaleService.start();
exposeForAutomation();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
