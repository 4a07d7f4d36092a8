import { HashRouter, Navigate, Route, Routes } from 'react-router';
import { EmptyToolScreen } from '../tools/EmptyToolScreen';
import { WorkspaceCloseGuard } from '../workspace/WorkspaceCloseGuard';
import { WorkspaceScreen } from '../workspace/WorkspaceScreen';
import { Notifications } from './Notifications';
import { ROUTES, WORKSPACE_ROUTE } from './routes';

/** The screens by route; the router around them is the caller's (hash router in the app). */
export function AppRoutes() {
  return (
    <>
      <Routes>
        <Route path={WORKSPACE_ROUTE} element={<WorkspaceScreen />} />
        {ROUTES.filter((route) => route.path !== WORKSPACE_ROUTE).map((route) => (
          <Route key={route.path} path={route.path} element={<EmptyToolScreen name={route.name} />} />
        ))}
        <Route path="*" element={<Navigate to={WORKSPACE_ROUTE} replace />} />
      </Routes>
      <Notifications />
      <WorkspaceCloseGuard />
    </>
  );
}

export function App() {
  return (
    <HashRouter>
      <AppRoutes />
    </HashRouter>
  );
}
