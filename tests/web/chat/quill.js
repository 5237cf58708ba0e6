// A chat whose message box is a Quill editor.
import Quill from "quill";

const quill = new Quill(document.getElementById("editor"));
quill.root.setAttribute("aria-label", "Write a message");
// Quill's text always ends in a line break of its own.
window.fixture = { field: quill.root, text: () => quill.getText().replace(/\n$/, "") };
