// A chat whose message box is Lexical's plain-text editor.
import { $getRoot, createEditor } from "lexical";
import { registerPlainText } from "@lexical/plain-text";

const box = document.getElementById("editor");
box.contentEditable = "true";
box.setAttribute("aria-label", "Write a message");
const editor = createEditor({ namespace: "chat", onError: (error) => console.error(error) });
editor.setRootElement(box);
registerPlainText(editor);
window.fixture = { field: box, text: () => editor.getEditorState().read(() => $getRoot().getTextContent()) };
