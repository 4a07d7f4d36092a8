// The header of every screen: the home logo, the workspace's tab row (workspace only),
// and the tool links with the More dropdown. It also follows the native menu's
// navigation and view-tab requests while it is shown.
import { useEffect, useRef, useState, type MouseEvent } from 'react';
import { Link, NavLink, useLocation, useNavigate } from 'react-router';
import { useHostEvent } from '../bridge/useHostEvent';
import { useEditorPreferences } from '../editor/EditorPreferences';
import type { ViewType, WorkspaceTab } from '../workspace/workspaceStore';
import { NAVIGATE_EVENT, VIEW_TAB_EVENT, navigateTarget, parkViewTabRequest } from './hostNavigation';
import { t } from './LocaleService';
import { WORKSPACE_ROUTE } from './routes';
import { SettingsPanel } from './SettingsPanel';
import {
  CheckMarkIcon,
  ChevronDownIcon,
  FilterIcon,
  GraphIcon,
  NodeIcon,
  StatsIcon,
  TableIcon,
  TextIcon,
  TreeIcon,
  type ShellIcon,
} from './shellIcons';
import { sessionStore } from './stores';

export const TOUR_OPEN_MORE_EVENT = 'quillon-tour-open-more';

export interface NavigationBarProps {
  showViewTabs?: boolean;
  activeTab?: WorkspaceTab;
  viewType?: ViewType;
  dualMode?: boolean;
  onTabChange?: (tab: WorkspaceTab) => void;
  onViewTypeChange?: (view: ViewType) => void;
  onStartTour?: () => void;
}

const VIEW_TABS: { view: ViewType; Icon: ShellIcon }[] = [
  { view: 'tree', Icon: TreeIcon },
  { view: 'graph', Icon: GraphIcon },
  { view: 'node', Icon: NodeIcon },
  { view: 'table', Icon: TableIcon },
];

const OTHER_TABS: { tab: 'text' | 'stats' | 'jq'; Icon: ShellIcon }[] = [
  { tab: 'text', Icon: TextIcon },
  { tab: 'stats', Icon: StatsIcon },
  { tab: 'jq', Icon: FilterIcon },
];

const TOOL_LINKS = [
  { name: 'viewer', route: '/', label: 'nav.viewer', current: ['/'] },
  { name: 'diff', route: '/json-diff', label: 'nav.diff', title: 'nav.diffTitle', current: ['/json-diff', '/compare-view'] },
  { name: 'schema', route: '/json-schema', label: 'nav.schema', current: ['/json-schema'] },
  { name: 'jwt', route: '/jwt-decoder', label: 'more.jwtDecoder', current: ['/jwt-decoder'] },
];

const MORE_ENTRIES = [
  { name: 'encoder-decoder', route: '/encoder-decoder', label: 'more.encoderDecoder' },
  { name: 'types', route: '/json-types', label: 'nav.types', testId: 'nav-json-types' },
  { name: 'compare-view', route: '/compare-view', label: 'more.textCompare' },
];

/** Which tabs of the row show as selected. */
export function selectedTabs(activeTab: WorkspaceTab | undefined, viewType: ViewType | undefined, dualMode: boolean) {
  return {
    view: (view: ViewType) => (dualMode || activeTab === 'viewer') && viewType === view,
    text: dualMode || activeTab === 'text',
    stats: !dualMode && activeTab === 'stats',
    jq: !dualMode && activeTab === 'jq',
  };
}

export function NavigationBar({
  showViewTabs = false,
  activeTab,
  viewType,
  dualMode = false,
  onTabChange,
  onViewTypeChange,
  onStartTour,
}: NavigationBarProps) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  // Holding the preferences arms the font-size shortcut on every screen.
  useEditorPreferences();
  const [moreOpen, setMoreOpen] = useState(false);
  const moreButton = useRef<HTMLButtonElement>(null);
  const moreMenu = useRef<HTMLDivElement>(null);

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

  useEffect(() => {
    const open = () => setMoreOpen(true);
    window.addEventListener(TOUR_OPEN_MORE_EVENT, open);
    return () => window.removeEventListener(TOUR_OPEN_MORE_EVENT, open);
  }, []);

  useEffect(() => {
    if (!moreOpen) return undefined;
    const onPress = (event: Event) => {
      const target = event.target as Node;
      if (moreButton.current?.contains(target) || moreMenu.current?.contains(target)) return;
      setMoreOpen(false);
    };
    const onScroll = () => setMoreOpen(false);
    document.addEventListener('mousedown', onPress, true);
    window.addEventListener('scroll', onScroll, true);
    return () => {
      document.removeEventListener('mousedown', onPress, true);
      window.removeEventListener('scroll', onScroll, true);
    };
  }, [moreOpen]);

  const clicks = useRef<number[]>([]);
  const onLogoClick = (event: MouseEvent) => {
    if (!onStartTour) return;
    const now = Date.now();
    clicks.current = [...clicks.current.filter((at) => now - at < 600), now];
    if (clicks.current.length >= 3) {
      clicks.current = [];
      event.preventDefault();
      onStartTour();
    }
  };

  const selected = selectedTabs(activeTab, viewType, dualMode);
  const moreCurrent = ['/encoder-decoder', '/json-types', '/compare-view'].includes(pathname);

  return (
    <header className="qn-nav" aria-label={t('nav.main')} data-testid="navigation-bar">
      <Link
        to={WORKSPACE_ROUTE}
        className="qn-nav-home"
        aria-label={t('home')}
        title={t('nav.homeTitle')}
        data-testid="nav-home"
        onClick={onLogoClick}
      >
        <img src="favicon.ico" width={25} height={25} alt={t('nav.logoAlt')} />
      </Link>

      {showViewTabs && (
        <div className="qn-tab-row" role="tablist" aria-label={t('tabs.viewOptions')} data-testid="tab-row">
          <div className="qn-tab-group" id="tour-tab-viewer" data-tour="tour-tab-viewer">
            {VIEW_TABS.map(({ view, Icon }) => (
              <button
                key={view}
                type="button"
                role="tab"
                id={`tour-tab-${view}`}
                data-testid={`tab-${view}`}
                aria-selected={selected.view(view)}
                className={selected.view(view) ? 'qn-tab selected' : 'qn-tab'}
                onClick={() => {
                  onViewTypeChange?.(view);
                  if (activeTab !== 'viewer') onTabChange?.('viewer');
                }}
              >
                <span className="qn-icon" aria-hidden="true">
                  <Icon />
                </span>
                {t(`tabs.${view}`)}
              </button>
            ))}
          </div>
          <span className="qn-tab-separator" aria-hidden="true" />
          {OTHER_TABS.map(({ tab, Icon }) => (
            <button
              key={tab}
              type="button"
              role="tab"
              id={`tour-tab-${tab}`}
              data-testid={`tab-${tab}`}
              aria-selected={selected[tab]}
              className={selected[tab] ? 'qn-tab selected' : 'qn-tab'}
              onClick={() => onTabChange?.(tab)}
            >
              <span className="qn-icon" aria-hidden="true">
                <Icon />
              </span>
              {t(`tabs.${tab}`)}
            </button>
          ))}
        </div>
      )}

      <nav aria-label={t('nav.tools')} className="qn-nav-tools" id="tour-nav-tools">
        <ul className="qn-nav-links">
          {TOOL_LINKS.map((link) => (
            <li key={link.name}>
              <NavLink
                to={link.route}
                end
                id={`tour-nav-${link.name}`}
                title={link.title ? t(link.title) : undefined}
                aria-current={link.current.includes(pathname) ? 'page' : undefined}
                className={link.current.includes(pathname) ? 'qn-nav-link active' : 'qn-nav-link'}
                data-testid={`nav-${link.name}`}
              >
                {t(link.label)}
              </NavLink>
            </li>
          ))}
          <li className="qn-more">
            <button
              ref={moreButton}
              type="button"
              id="tour-nav-more"
              data-testid="nav-more"
              aria-haspopup="menu"
              aria-expanded={moreOpen}
              className={moreCurrent ? 'qn-nav-link qn-more-current' : 'qn-nav-link'}
              onMouseDown={(event) => event.stopPropagation()}
              onClick={(event) => {
                event.stopPropagation();
                setMoreOpen((open) => !open);
              }}
            >
              {t('nav.more')}
              <ChevronDownIcon size={12} />
            </button>
            {moreOpen && (
              <div ref={moreMenu} className="qn-more-menu" role="menu" aria-label={t('aria.moreTools')}>
                {MORE_ENTRIES.map((entry) => (
                  <button
                    key={entry.name}
                    type="button"
                    role="menuitem"
                    id={`tour-more-${entry.name}`}
                    data-testid={'testId' in entry ? entry.testId : `nav-${entry.name}`}
                    aria-current={pathname === entry.route ? 'page' : undefined}
                    onClick={() => {
                      setMoreOpen(false);
                      navigate(entry.route);
                    }}
                  >
                    <span className="qn-check" aria-hidden="true">
                      {pathname === entry.route && <CheckMarkIcon />}
                    </span>
                    {t(entry.label)}
                  </button>
                ))}
              </div>
            )}
          </li>
        </ul>
      </nav>
      <SettingsPanel />
    </header>
  );
}
