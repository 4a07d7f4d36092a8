// The header of every screen: the home link and the links to the screens. It also
// follows the native menu's navigation requests while it is shown.
import { NavLink, useLocation, useNavigate } from 'react-router';
import { useHostEvent } from '../bridge/useHostEvent';
import { NAVIGATE_EVENT, VIEW_TAB_EVENT, navigateTarget, parkViewTabRequest } from './hostNavigation';
import { t } from './LocaleService';
import { ROUTES, WORKSPACE_ROUTE } from './routes';
import { sessionStore } from './stores';

export function NavigationBar() {
  const { pathname } = useLocation();
  const navigate = useNavigate();

  useHostEvent(
    NAVIGATE_EVENT,
    (payload) => {
      const route = navigateTarget(payload);
      if (route !== null) navigate(route);
    },
    [pathname],
  );
  useHostEvent(
    VIEW_TAB_EVENT,
    (payload) => {
      const route = parkViewTabRequest(pathname, payload, sessionStore);
      if (route !== null) navigate(route);
    },
    [pathname],
  );

  return (
    <header className="qn-nav" aria-label="Main navigation" data-testid="navigation-bar">
      <NavLink to={WORKSPACE_ROUTE} end className="qn-nav-home" aria-label={t('home')} data-testid="nav-home">
        Quillon
      </NavLink>
      <nav aria-label={t('nav.tools')}>
        <ul className="qn-nav-links">
          {ROUTES.map((route) => (
            <li key={route.path}>
              <NavLink
                to={route.path}
                end
                className={({ isActive }) => (isActive ? 'qn-nav-link active' : 'qn-nav-link')}
                data-testid={`nav-${route.name}`}
              >
                {t(route.labelKey)}
              </NavLink>
            </li>
          ))}
        </ul>
      </nav>
    </header>
  );
}
