// A dictionary is a nested object of texts; a key is the dot-separated path to a text.
export interface Dictionary {
  [key: string]: string | Dictionary;
}

/** The text at `key`, or null when the path is missing or ends at a group. */
export function lookup(dictionary: Dictionary | undefined, key: string): string | null {
  let node: string | Dictionary | undefined = dictionary;
  for (const part of key.split('.')) {
    if (!node || typeof node !== 'object' || !Object.prototype.hasOwnProperty.call(node, part)) return null;
    node = node[part];
  }
  return typeof node === 'string' ? node : null;
}
