// The JWT decoder: a token field on the left; the claim chips and the header, payload
// and signature panes on the right. The core decodes on every change of the text; the
// signature is never verified. Nothing is kept once the screen is left.
import { useEffect, useState } from 'react';
import { useEditorPreferences } from '../../editor/EditorPreferences';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { KeyIcon } from '../toolIcons';
import { claimText, MAX_TOKEN_UNITS } from './claimText';
import { jwtCalls as defaultCalls, type JwtAnswer, type JwtCalls } from './jwtCalls';
import '../tools.css';
import './jwt.css';

const EMPTY: JwtAnswer = { error: null, token: null };

export function JwtDecoderScreen({ calls = defaultCalls }: { calls?: JwtCalls }) {
  const { fontFamily } = useEditorPreferences();
  const [text, setText] = useState('');
  // The answer for the text it names; an older one stays shown until the new one comes.
  const [decoded, setDecoded] = useState<{ text: string; answer: JwtAnswer }>({ text: '', answer: EMPTY });

  useEffect(() => {
    const owner = new AbortController();
    calls
      .decode(text, owner.signal)
      .then((answer) => setDecoded({ text, answer }))
      .catch((error: unknown) => {
        if (owner.signal.aborted) return;
        setDecoded({ text, answer: { error: error instanceof Error ? error.message : String(error), token: null } });
      });
    return () => owner.abort();
  }, [calls, text]);

  const onChange = (next: string) => {
    if (next.length > MAX_TOKEN_UNITS) {
      notify.error(t('jwt.tooLarge'));
      return;
    }
    setText(next);
  };

  const { error, token } = decoded.answer;
  const mono = { fontFamily };
  const pane = (title: string, content: string | undefined, testId: string) => (
    <section className="qn-jwt-pane">
      <h3 className="qn-jwt-pane-title">{title}</h3>
      <pre className="qn-jwt-pane-text" style={mono} data-testid={testId}>
        {content ?? t('jwt.none')}
      </pre>
    </section>
  );

  return (
    <ScreenFrame name="jwt-decoder">
      <div className="qn-tool-screen qn-jwt" data-testid="jwt-decoder">
        <h1 className="qn-tool-title">{t('jwt.title')}</h1>
        <div className="qn-tool-bar">
          <span className="qn-tool-bar-label">
            <KeyIcon />
            {t('jwt.heading')}
          </span>
          <small className="qn-jwt-note">{t('jwt.decodeOnly')}</small>
        </div>
        <div className="qn-tool-columns qn-jwt-columns">
          <div className="qn-jwt-left">
            <div className="qn-jwt-token-head">
              <span>{t('jwt.token')}</span>
              <span className="qn-jwt-limit">{t('jwt.maxSize')}</span>
            </div>
            <textarea
              className="qn-jwt-token"
              style={mono}
              value={text}
              spellCheck={false}
              autoCorrect="off"
              autoCapitalize="off"
              placeholder={t('jwt.placeholder')}
              aria-label={t('jwt.token')}
              data-testid="jwt-token"
              onChange={(event) => onChange(event.target.value)}
            />
            {error !== null && (
              <div className="qn-jwt-error" role="alert" data-testid="jwt-error">
                {error}
              </div>
            )}
          </div>
          <div className="qn-jwt-right">
            {token && (
              <div className="qn-jwt-chips" data-testid="jwt-claims">
                {token.claims.map((claim) => (
                  <div key={claim.name} className={`qn-jwt-chip ${claim.status}`} data-testid={`jwt-claim-${claim.name}`}>
                    <span className="qn-jwt-chip-name">{claim.name}</span>
                    <span className="qn-jwt-chip-value">{claimText(claim, t)}</span>
                  </div>
                ))}
              </div>
            )}
            <div className="qn-jwt-panes">
              {pane(t('jwt.header'), token?.header, 'jwt-header')}
              {pane(t('jwt.payload'), token?.payload, 'jwt-payload')}
              {pane(t('jwt.signature'), token?.signature, 'jwt-signature')}
            </div>
          </div>
        </div>
      </div>
    </ScreenFrame>
  );
}
