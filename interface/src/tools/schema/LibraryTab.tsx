// The Schema Library tab: the ready-made schemas as cards under their category
// headings; a click loads the schema into the schema text and the tab stays.
import { useEffect, useState } from 'react';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import { fill } from '../../views/table/format';
import { failureMessage } from '../../workspace/documentCalls';
import type { SchemaCalls } from './schemaCalls';
import { groupLibrary, type LibraryGroup } from './schemaText';

export function LibraryTab({ calls, onLoad }: { calls: SchemaCalls; onLoad(schema: string): void }) {
  const [groups, setGroups] = useState<LibraryGroup[] | null>(null);

  useEffect(() => {
    let alive = true;
    calls.library().then(
      (library) => alive && setGroups(groupLibrary(library.categories, library.schemas)),
      (error: unknown) => alive && notify.error(failureMessage(error) || t('schema.failed')),
    );
    return () => {
      alive = false;
    };
  }, [calls]);

  return (
    <div className="qn-schema-library" data-testid="schema-library">
      <h2 className="qn-schema-intro-title">{t('schema.libraryTitle')}</h2>
      <p className="qn-schema-intro-text">{t('schema.libraryHint')}</p>
      {groups?.map((group) => (
        <section key={group.category} className="qn-schema-category">
          <h3 className="qn-schema-category-title">{group.category}</h3>
          <div className="qn-schema-cards">
            {group.entries.map((entry) => (
              <button
                key={entry.name}
                type="button"
                className="qn-schema-card"
                data-testid="schema-library-card"
                onClick={() => {
                  onLoad(entry.schema);
                  notify.success(fill(t('schema.loaded'), { name: entry.name }));
                }}
              >
                <span className="qn-schema-card-name">{entry.name}</span>
                <span className="qn-schema-card-description">{entry.description}</span>
              </button>
            ))}
          </div>
        </section>
      ))}
    </div>
  );
}
