// The encoder/decoder: two fields, encoded and decoded, converting into each other
// through the chosen scheme once typing pauses. The core converts, off the page's
// thread; a failure shows as its line in the other field, never as a toast. Nothing is
// kept once the screen is left.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useEditorPreferences } from '../../editor/EditorPreferences';
import { t } from '../../shell/LocaleService';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { fill } from '../../views/table/format';
import { ToolMenu } from '../ToolMenu';
import { SwapIcon } from '../toolIcons';
import { codecCalls as defaultCalls, type CodecCalls } from './codecCalls';
import { CodecField } from './CodecField';
import { CodecSession } from './codecSession';
import '../tools.css';
import './codec.css';

/** The schemes in menu order; their labels are dictionary texts. */
export const SCHEMES = ['base64', 'url', 'ascii', 'unicode', 'binary', 'hex', 'base64url', 'rot13', 'morse'] as const;

const MB = 1024 * 1024;

export function EncoderDecoderScreen({ calls = defaultCalls }: { calls?: CodecCalls }) {
  const { fontFamily } = useEditorPreferences();
  const [session] = useState(() => new CodecSession(calls));
  const state = useSyncExternalStore(
    (listener) => session.subscribe(listener),
    () => session.snapshot,
  );
  useEffect(() => () => session.dispose(), [session]);

  const label = t(`codec.schemes.${state.scheme}`);
  const lower = label.toLowerCase();
  const choices = SCHEMES.map((id) => ({ id, label: t(`codec.schemes.${id}`) }));

  return (
    <ScreenFrame name="encoder-decoder">
      <div className="qn-tool-screen qn-codec" data-testid="encoder-decoder">
        <h1 className="qn-tool-title">{t('codec.title')}</h1>
        <div className="qn-tool-bar">
          <span className="qn-tool-bar-label">
            <SwapIcon />
            {t('codec.label')}
          </span>
          <ToolMenu
            choices={choices}
            current={state.scheme}
            onChoose={(id) => session.chooseScheme(id)}
            label={t('codec.label')}
            testId="codec-scheme"
            mark="highlight"
          />
        </div>
        {state.tooLarge !== null && (
          <div className="qn-codec-notice" role="alert" data-testid="codec-too-large">
            {fill(t('codec.tooLarge'), { size: (state.tooLarge / MB).toFixed(2) })}
          </div>
        )}
        <div className="qn-codec-panes">
          <div className="qn-codec-pane">
            <span className="qn-tool-pane-title" data-testid="codec-encoded-title">
              {fill(t('codec.encoded'), { label })}
            </span>
            <CodecField
              text={state.encoded}
              onEdit={(text) => session.editEncoded(text)}
              placeholder={fill(t('codec.encodedPlaceholder'), { label: lower })}
              label={fill(t('codec.encoded'), { label })}
              fontFamily={fontFamily}
              testId="codec-encoded"
            />
          </div>
          <div className="qn-codec-pane">
            <span className="qn-tool-pane-title" data-testid="codec-decoded-title">
              {fill(t('codec.decoded'), { label })}
            </span>
            <CodecField
              text={state.decoded}
              onEdit={(text) => session.editDecoded(text)}
              placeholder={fill(t('codec.decodedPlaceholder'), { label: lower })}
              label={fill(t('codec.decoded'), { label })}
              fontFamily={fontFamily}
              testId="codec-decoded"
            />
          </div>
        </div>
      </div>
    </ScreenFrame>
  );
}
