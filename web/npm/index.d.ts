/**
 * The Murmelot's cipher: messages, texts and text files coded exactly as every copy of The
 * Murmelot codes them. It hides a message from a casual look; it is not encryption.
 *
 * The WebAssembly core is made ready when the module is imported (top-level `await`), so every
 * function is synchronous. Arguments of the wrong type throw a `TypeError`; memory that runs out
 * throws a `RangeError`.
 */

/** What `murmelot encode` prints for the message, without the final line break: line breaks of any kind come out as LF. */
export function encodeMessage(message: string): string;
/** What `murmelot decode` prints for the message, without the final line break. */
export function decodeMessage(message: string): string;
/** What the text codec makes of the text as it is, every character as given (as the text-file window encodes). */
export function encodeText(text: string): string;
/** The text codec's decoding of the text as it is. */
export function decodeText(text: string): string;
/** The bytes `murmelot encode --file` writes for a file of these bytes, in the file's own encoding. */
export function encodeFile(file: Uint8Array): Uint8Array;
/** The bytes `murmelot decode --file` writes for a file of these bytes. */
export function decodeFile(file: Uint8Array): Uint8Array;
/** A stream that gives what `encodeFile` gives for the bytes written to it, once they have all come. */
export function encodeFileStream(): TransformStream<Uint8Array, Uint8Array>;
/** A stream that gives what `decodeFile` gives for the bytes written to it, once they have all come. */
export function decodeFileStream(): TransformStream<Uint8Array, Uint8Array>;
