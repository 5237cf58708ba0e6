// A chat whose message box is a ProseMirror editor of its basic schema.
import { baseKeymap } from "prosemirror-commands";
import { keymap } from "prosemirror-keymap";
import { schema } from "prosemirror-schema-basic";
import { EditorState } from "prosemirror-state";
import { EditorView } from "prosemirror-view";

const view = new EditorView(document.getElementById("editor"), {
    state: EditorState.create({ schema, plugins: [keymap(baseKeymap)] }),
    attributes: { "aria-label": "Write a message" },
});
window.fixture = {
    field: view.dom,
    // A paragraph or a hard break each start a line.
    text: () => view.state.doc.textBetween(0, view.state.doc.content.size, "\n", "\n"),
};
