// The screen's start-up and its undoing: the parse lane, the stored layout, the text
// watchers (validation check, live parse) and the editor's host mirror. Everything is
// undone when the screen goes; coming back runs it again.
import { useEffect, useRef } from 'react';
import { HostTextMirror } from '../bridge/hostTextMirror';
import type { WorkspaceContext } from './context';
import { readSplit, readViewType } from './layoutPrefs';
import { LiveParse, startParsing, stopParsing } from './parseFlows';
import { ValidationCheck } from './validationCheck';

export function useWorkspaceStartup(ctx: WorkspaceContext, dualMode: boolean): HostTextMirror {
  const helpers = useRef<{ validation: ValidationCheck; live: LiveParse; mirror: HostTextMirror } | null>(null);
  if (!helpers.current)
    helpers.current = { validation: new ValidationCheck(ctx), live: new LiveParse(ctx), mirror: new HostTextMirror(ctx.calls, ctx.store) };
  const { validation, live, mirror } = helpers.current;

  useEffect(() => {
    startParsing(ctx);
    const split = readSplit();
    if (split !== null) ctx.store.update({ splitRatio: split });
    const frame = requestAnimationFrame(() => {
      const view = readViewType();
      if (view) ctx.store.update({ viewType: view });
    });
    const stopWatching = ctx.store.onTextChange(() => {
      validation.textChanged();
      live.textChanged();
    });
    return () => {
      cancelAnimationFrame(frame);
      stopWatching();
      validation.stop();
      live.stop();
      stopParsing(ctx);
      ctx.store.update({ parsing: false, exportMenuOpen: false });
    };
  }, [ctx, validation, live]);

  // The live parse runs while dual mode is on.
  useEffect(() => {
    if (dualMode) live.start();
    else live.stop();
  }, [dualMode, live]);

  return mirror;
}
