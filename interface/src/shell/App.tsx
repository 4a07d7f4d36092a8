import { HashRouter, Navigate, Route, Routes } from 'react-router';
import type { ComponentType } from 'react';
import { EncoderDecoderScreen } from '../tools/codec/EncoderDecoderScreen';
import { TextCompareScreen } from '../tools/compare/TextCompareScreen';
import { DiffScreen } from '../tools/diff/DiffScreen';
import { EmptyToolScreen } from '../tools/EmptyToolScreen';
import { JwtDecoderScreen } from '../tools/jwt/JwtDecoderScreen';
import { SchemaScreen } from '../tools/schema/SchemaScreen';
import { TypeGeneratorScreen } from '../tools/types/TypeGeneratorScreen';
import { WorkspaceCloseGuard } from '../workspace/WorkspaceCloseGuard';
import { WorkspaceScreen } from '../workspace/WorkspaceScreen';
import { useLocale } from './LocaleService';
import { Notifications } from './Notifications';
import { ROUTES, WORKSPACE_ROUTE } from './routes';
import { UpdateDialog } from './update/UpdateDialog';

/** The tool screens built so far, by route; the others show an empty frame. */
const TOOL_SCREENS: Record<string, ComponentType> = {
  '/jwt-decoder': JwtDecoderScreen,
  '/encoder-decoder': EncoderDecoderScreen,
  '/json-types': TypeGeneratorScreen,
  '/compare-view': TextCompareScreen,
  '/json-diff': DiffScreen,
  '/json-schema': SchemaScreen,
};

function ToolScreen({ path, name }: { path: string; name: string }) {
  const Screen = TOOL_SCREENS[path];
  return Screen ? <Screen /> : <EmptyToolScreen name={name} />;
}

/** The screens by route; the router around them is the caller's (hash router in the app). */
export function AppRoutes() {
  // A language switch draws every mounted screen again with the new texts; nothing is
  // remounted, so the workspace keeps its editor and views as they are.
  useLocale();
  return (
    <>
      <Routes>
        <Route path={WORKSPACE_ROUTE} element={<WorkspaceScreen />} />
        {ROUTES.filter((route) => route.path !== WORKSPACE_ROUTE).map((route) => (
          <Route key={route.path} path={route.path} element={<ToolScreen path={route.path} name={route.name} />} />
        ))}
        <Route path="*" element={<Navigate to={WORKSPACE_ROUTE} replace />} />
      </Routes>
      <Notifications />
      <WorkspaceCloseGuard />
      <UpdateDialog />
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
