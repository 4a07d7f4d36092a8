/** Above this many characters the editor drops what does not scale (wrapping, syntax markers). */
export const LARGE_TEXT_CHARS = 5 * 1024 * 1024;
