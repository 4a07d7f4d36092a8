// A text version: the host's copy of one exact text the page works on (the workspace
// text, a diff pane's text), named by the host's id and the text's length in UTF-16
// units. A call names a text by its version instead of sending it again; a 50 MB text
// crosses to the host once, not once per parse, check, action and save.

export interface TextVersion {
  id: number;
  /** The text's length in UTF-16 units, as the editor counts it. */
  length: number;
}

/** A text a call works on: named by its version while the host holds it, sent otherwise. */
export interface TextArg {
  text: string;
  version: TextVersion | null;
}

export function textArg(text: string, version: TextVersion | null = null): TextArg {
  return { text, version };
}

/** The version to name for `arg`, or null when the text must be sent. */
export function namedVersion(arg: TextArg): TextVersion | null {
  return arg.version !== null && arg.version.length === arg.text.length ? arg.version : null;
}
