// A chat whose message box is a Slate editor in React.
import { createElement, useMemo } from "react";
import { createRoot } from "react-dom/client";
import { Node, createEditor } from "slate";
import { withHistory } from "slate-history";
import { Editable, Slate, withReact } from "slate-react";

let editor;
function Chat() {
    editor = useMemo(() => withHistory(withReact(createEditor())), []);
    return createElement(Slate, { editor, initialValue: [{ type: "paragraph", children: [{ text: "" }] }] },
        createElement(Editable, { "aria-label": "Write a message" }));
}
createRoot(document.getElementById("editor")).render(createElement(Chat));
window.fixture = {
    get field() {
        return document.querySelector("[data-slate-editor]");
    },
    text: () => editor.children.map((block) => Node.string(block)).join("\n"),
};
