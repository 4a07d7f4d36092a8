// The rows of the two syntax references: the expression (code, shown as it stands) and
// the dictionary key of its description.

export const JQ_MANUAL_URL = 'https://jqlang.org/manual/';
export const JSONPATH_GUIDE_URL = 'https://goessner.net/articles/JsonPath/';

export interface ReferenceSection {
  /** Dictionary key of the section title under query.jqRef. */
  title: string;
  rows: [expression: string, description: string][];
}

export const JQ_REFERENCE: ReferenceSection[] = [
  {
    title: 'basics',
    rows: [
      ['.', 'identity'],
      ['.foo', 'field'],
      ['.foo.bar', 'nested'],
      ['.foo?', 'optional'],
    ],
  },
  {
    title: 'arrays',
    rows: [
      ['.[]', 'iterate'],
      ['.[0]', 'first'],
      ['.[2:5]', 'slice'],
      ['length', 'length'],
      ['reverse', 'reverse'],
      ['flatten', 'flatten'],
      ['unique', 'unique'],
    ],
  },
  {
    title: 'objects',
    rows: [
      ['keys', 'keys'],
      ['values', 'values'],
      ['to_entries', 'toEntries'],
      ['from_entries', 'fromEntries'],
      ['has("key")', 'has'],
      ['type', 'type'],
    ],
  },
  {
    title: 'filtering',
    rows: [
      ['.[] | select(.id == "val")', 'selectEq'],
      ['.[] | select(.age > 25)', 'selectGt'],
      ['map(select(.active == true))', 'mapSelect'],
      ['.[] | select(.name | test("pat"))', 'selectTest'],
    ],
  },
  {
    title: 'transformation',
    rows: [
      ['map(.field)', 'map'],
      ['sort_by(.field)', 'sortBy'],
      ['group_by(.field)', 'groupBy'],
      ['unique_by(.field)', 'uniqueBy'],
      ['{name, age}', 'pick'],
      ['[.[] | .name]', 'collect'],
    ],
  },
  {
    title: 'pipes',
    rows: [
      ['A | B', 'pipe'],
      ['A, B', 'comma'],
      ['if .x then A else B end', 'conditional'],
    ],
  },
  {
    title: 'strings',
    rows: [
      ['ascii_downcase', 'downcase'],
      ['ascii_upcase', 'upcase'],
      ['split(",")', 'split'],
      ['join(",")', 'join'],
      ['test("regex")', 'test'],
      ['tostring / tonumber', 'convert'],
    ],
  },
];

/** The tip about == and = stands after this section. */
export const TIP_AFTER = 'filtering';

export const JSONPATH_REFERENCE: [expression: string, description: string][] = [
  ['$', 'root'],
  ['$.user.name', 'nested'],
  ['$..id', 'recursive'],
  ['$[0]', 'first'],
  ['$[?(@.age > 25)]', 'filter'],
  ['$[?(@.name=="John")]', 'exact'],
  ['$[*].name', 'project'],
];
